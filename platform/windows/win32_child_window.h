// The editor's window on Windows: a child of the host's window that shows the frame buffer.
#pragma once

#include <memory>

#include "platform/child_window.h"

namespace velmora::windows_platform {

// parent is the host's HWND. Null when it is not a window or the size is out of range.
std::unique_ptr<ChildWindow> createWin32ChildWindow(void* parent, int width, int height, ChildWindowClient& client);

}  // namespace velmora::windows_platform
