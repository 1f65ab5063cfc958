// The system's file-open dialog for a tuning file: a Scala scale or a keyboard mapping.
#pragma once

#include <cstddef>

namespace velmora::windows_platform {

// As PlatformServices::openTuningDialog; owner is an HWND or null. Dialog failures show their
// error name in a message box captioned "!".
bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity);

}  // namespace velmora::windows_platform
