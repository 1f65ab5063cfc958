// The module this code is linked into (the plug-in's DLL, not the host's program).
#pragma once

#include "platform/windows/win32.h"

namespace velmora::windows_platform {

HMODULE ownModule();

}  // namespace velmora::windows_platform
