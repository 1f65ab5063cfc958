// The system's file-open dialog for samples, with a hook that passes every selection change on.
#pragma once

#include <cstddef>

#include "platform/services.h"

namespace velmora::windows_platform {

// As PlatformServices::openSampleDialog; owner is an HWND or null. Dialog failures show
// their error name in a message box captioned "!".
bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook);

}  // namespace velmora::windows_platform
