// The editor's window on X11: a child of the host's window that shows the frame buffer.
#pragma once

#include <memory>

#include "platform/child_window.h"

namespace velmora::linux_platform {

// parent is the host's X11 Window id passed as a pointer value. Null when there is no display,
// when parent is not a window of that display, when the size is out of range, or when the
// screen's default visual is not a 32-bit-per-pixel TrueColor one.
std::unique_ptr<ChildWindow> createX11ChildWindow(void* parent, int width, int height,
                                                  ChildWindowClient& client);

}  // namespace velmora::linux_platform
