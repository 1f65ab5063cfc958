#include "platform/linux/x11_error_trap.h"

#include <mutex>

namespace velmora::linux_platform {
namespace {

// The active traps (every thread's) and the handlers they replaced.
std::mutex trapsMutex;
X11ErrorTrap* activeTraps = nullptr;
XErrorHandler previousHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    std::lock_guard lock(trapsMutex);
    if (activeTraps == nullptr) {
        // Ours may still be installed (see the destructor): then the one before it stays.
        const XErrorHandler replaced = XSetErrorHandler(&X11ErrorTrap::handle);
        if (replaced != &X11ErrorTrap::handle) previousHandler = replaced;
        const XIOErrorHandler replacedIO = XSetIOErrorHandler(&X11ErrorTrap::handleIO);
        if (replacedIO != &X11ErrorTrap::handleIO) previousIOHandler = replacedIO;
    }
    next_ = activeTraps;
    activeTraps = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    std::lock_guard lock(trapsMutex);
    X11ErrorTrap** link = &activeTraps;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
    if (activeTraps != nullptr) return;
    // A handler someone installed after ours stays; it will put ours back, which then forwards.
    const XErrorHandler current = XSetErrorHandler(previousHandler);
    if (current != &X11ErrorTrap::handle) XSetErrorHandler(current);
    const XIOErrorHandler currentIO = XSetIOErrorHandler(previousIOHandler);
    if (currentIO != &X11ErrorTrap::handleIO) XSetIOErrorHandler(currentIO);
}

bool X11ErrorTrap::caught() const {
    std::lock_guard lock(trapsMutex);
    return caught_;
}

int X11ErrorTrap::handle(Display* display, XErrorEvent* error) {
    XErrorHandler forward;
    {
        std::lock_guard lock(trapsMutex);
        for (X11ErrorTrap* trap = activeTraps; trap != nullptr; trap = trap->next_) {
            if (trap->display_ == display) {
                trap->caught_ = true;
                return 0;
            }
        }
        forward = previousHandler;
    }
    return forward != nullptr ? forward(display, error) : 0;
}

int X11ErrorTrap::handleIO(Display* display) {
    XIOErrorHandler forward;
    {
        std::lock_guard lock(trapsMutex);
        for (X11ErrorTrap* trap = activeTraps; trap != nullptr; trap = trap->next_)
            if (trap->display_ == display) return 0;
        forward = previousIOHandler;
    }
    // Xlib ends the process when this returns (the other display's exit handler, by default).
    return forward != nullptr ? forward(display) : 0;
}

}  // namespace velmora::linux_platform
