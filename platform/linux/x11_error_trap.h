// Keeps the X errors of one connection away from the default handlers, which would end the
// host's process: a bad window id from the host, or a window the host destroyed before it
// closed the editor, must only fail the call, and a server that went away must only fail the
// connection (see x11_connection.h).
#pragma once

#include <X11/Xlib.h>

namespace velmora::linux_platform {

// While a trap lives, errors of its display are recorded in it, and an IO error of its display
// (the server gone) returns to Xlib, which then calls the display's own exit handler; errors and
// IO errors of every other display (the host's own connections) go to the handlers that were
// installed before. The handlers are process-wide, so they are installed when the first trap
// starts and put back when the last ends.
// Xlib reports an error when it reads the connection: XSync before asking caught() to know about
// the requests just sent.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    bool caught() const;

private:
    static int handle(Display* display, XErrorEvent* error);
    static int handleIO(Display* display);

    Display* display_;
    bool caught_ = false;
    X11ErrorTrap* next_ = nullptr;
};

}  // namespace velmora::linux_platform
