// The system's modal message box.
#pragma once

#include "platform/services.h"

namespace velmora::windows_platform {

// owner is the HWND the box belongs to, or null.
MessageAnswer messageBox(void* owner, const char* text, const char* caption, MessageButtons buttons,
                         MessageIcon icon);

}  // namespace velmora::windows_platform
