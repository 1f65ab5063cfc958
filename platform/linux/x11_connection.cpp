#include "platform/linux/x11_connection.h"

#include <poll.h>

#include <cerrno>

#include "platform/linux/x11_error_trap.h"

// Since libX11 1.7. Weak, so that the plug-in still loads with an older one: then a lost server
// is only noticed on the socket before calls, and a call that meets it mid-way ends the process
// as it always did with such a libX11.
#pragma weak XSetIOErrorExitHandler

namespace velmora::linux_platform {

std::unique_ptr<X11Connection> X11Connection::open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection(display));
    if (&XSetIOErrorExitHandler != nullptr) {
        XSetIOErrorExitHandler(display, &X11Connection::onIOErrorExit, connection.get());
        connection->survivesIOError_ = true;
    }
    return connection;
}

X11Connection::~X11Connection() {
    // XCloseDisplay asks the server for a reply: on a lost connection that is one more IO error,
    // which only a connection with our exit handler survives. Without it the connection is left
    // open rather than the process ended.
    if (!closable()) return;
    X11ErrorTrap trap(display_);
    XCloseDisplay(display_);
}

bool X11Connection::alive() {
    if (lost_) return false;
    // A closed Unix socket reports a hang-up; a closed TCP one (a remote display) only that the
    // other side stopped sending, which an X server never does but when it goes.
    pollfd socket = {ConnectionNumber(display_), POLLIN | POLLRDHUP, 0};
    int ready;
    do ready = poll(&socket, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready > 0 && (socket.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0) lost_ = true;
    return !lost_;
}

void X11Connection::onIOErrorExit(Display*, void* connection) {
    // Returning tells Xlib to go on: it fails the call under way and every later one on this
    // connection.
    static_cast<X11Connection*>(connection)->lost_ = true;
}

}  // namespace velmora::linux_platform
