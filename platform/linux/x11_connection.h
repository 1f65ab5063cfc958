// A Display connection of the plug-in's own (the editor's window, a dialog, the screen size),
// which may lose its server while the host goes on: the server ends, or a remote display's
// link breaks. Xlib takes that for fatal and ends the process, unless the process-wide IO
// error handler returns (X11ErrorTrap makes it return for its display) and then the
// connection's own exit handler returns too, which this class installs. Then the call under way
// fails, and so does every later one, except XNextEvent on an empty queue, which crashes: wait
// for events on the socket and take them only while XPending counts some. An X11ErrorTrap must
// live around every call on the connection, and alive() be asked before the calls; once the
// server is gone, nothing but XFreeGC (while closable()) and this class's XCloseDisplay may be
// called on it.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace velmora::linux_platform {

class X11Connection {
public:
    // A connection to the server DISPLAY names; null when there is none.
    static std::unique_ptr<X11Connection> open();
    // Closes the connection; a lost one only when Xlib can survive its close.
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    // False once the server is gone: Xlib met an IO error on the connection, or its socket
    // reports the other end closed. Cheap (one poll of the socket, not waiting).
    bool alive();
    // Whether Xlib may still be called to give back what the client holds (a GC's memory) and
    // to close: while the server is there, and after it went when Xlib survives the IO error.
    bool closable() const { return !lost_ || survivesIOError_; }

private:
    explicit X11Connection(Display* display) : display_(display) {}
    static void onIOErrorExit(Display* display, void* connection);

    Display* display_;
    // Set by onIOErrorExit, which Xlib calls on the thread that made the failing call: the
    // thread that uses the connection.
    bool lost_ = false;
    bool survivesIOError_ = false;
};

}  // namespace velmora::linux_platform
