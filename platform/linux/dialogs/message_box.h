// Message boxes: a modal window of our own on the display; without a display the message goes
// to stderr and the box answers as if declined (No for a yes/no question, Ok otherwise), so
// that nothing waits for an answer nobody can give.
#pragma once

#include "platform/services.h"

namespace velmora::linux_platform {

MessageAnswer messageBox(void* owner, const char* text, const char* caption,
                         MessageButtons buttons, MessageIcon icon);

}  // namespace velmora::linux_platform
