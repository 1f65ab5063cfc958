// Message boxes. Until the editor's own toolkit draws a dialog, the message goes to stderr
// and the box answers as if declined: No for a yes/no question, Ok otherwise.
#pragma once

#include "platform/services.h"

namespace velmora::linux_platform {

MessageAnswer messageBox(void* owner, const char* text, const char* caption,
                         MessageButtons buttons, MessageIcon icon);

}  // namespace velmora::linux_platform
