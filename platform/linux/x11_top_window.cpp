/*
 * Opens a top-level window on a connection of its own and turns raw X events into the few kinds a
 * program needs. openX11TopWindow() checks the size, connects and has TopWindow::open() set the
 * window up; a failure on the way gives up what was made. Afterwards next() hands over one waiting
 * event per call, and the calls that reach the server ask alive() first and hold an X11ErrorTrap.
 */
#include "platform/linux/x11_top_window.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_error_trap.h"

namespace velmora::linux_platform {
namespace {

// Close requests need no bit here: X delivers a ClientMessage whatever the mask.
constexpr long kEventMask = KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask;

class TopWindow final : public X11TopWindow {
public:
    explicit TopWindow(std::unique_ptr<X11Connection> connection)
        : connection_(std::move(connection)), display_(connection_->display()) {}

    bool open(const char* title, int width, int height) {
        X11ErrorTrap trap(display_);
        const int screen = DefaultScreen(display_);
        XSetWindowAttributes attributes = {};
        attributes.background_pixel = BlackPixel(display_, screen);
        attributes.event_mask = kEventMask;
        window_ = XCreateWindow(display_, RootWindow(display_, screen), 0, 0, unsigned(width), unsigned(height), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        // With this protocol set, the window manager's close button sends a message that next()
        // reports, and the window stays until its owner destroys it.
        XSetWMProtocols(display_, window_, &deleteWindow_, 1);
        XClassHint hint;
        char name[] = "velmora", kind[] = "Velmora";
        hint.res_name = name;
        hint.res_class = kind;
        XSetClassHint(display_, window_, &hint);
        setTitle(title);
        fixSize(width, height);
        // Held keys repeat as presses only, so a held note does not stutter.
        XkbSetDetectableAutoRepeat(display_, True, nullptr);
        // Mapped only now because a window manager reads the class and the size limits when the
        // window is mapped.
        XMapWindow(display_, window_);
        // XCreateWindow gives an id before the server has agreed to it; XSync waits for the
        // server, so that a refusal is known before caught() is asked.
        XSync(display_, False);
        return !trap.caught() && connection_->alive();
    }

    ~TopWindow() override {
        // window_ is 0 until open() has made one. connection_ is destroyed after this body, so the
        // window goes before its connection.
        if (!connection_->closable() || !connection_->alive() || window_ == 0) return;
        X11ErrorTrap trap(display_);
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }

    void* nativeWindow() const override { return reinterpret_cast<void*>(uintptr_t(window_)); }

    // Events of no use to the program are dropped and the loop goes on, so false means an empty
    // queue or a lost server: with a ConfigureNotify ahead of a KeyPress, one call answers the
    // key.
    bool next(TopWindowEvent& out) override {
        for (;;) {
            if (!connection_->alive()) return false;
            XEvent event;
            {
                X11ErrorTrap trap(display_);
                if (XPending(display_) <= 0) return false;
                XNextEvent(display_, &event);
            }
            switch (event.type) {
                case ClientMessage:
                    if (event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == deleteWindow_) {
                        out = {TopWindowEvent::Type::Close};
                        return true;
                    }
                    break;
                case KeyPress:
                case KeyRelease: {
                    out.type = event.type == KeyPress ? TopWindowEvent::Type::KeyDown : TopWindowEvent::Type::KeyUp;
                    X11ErrorTrap trap(display_);
                    // Index 0 leaves Shift out: the A key gives 0x61 (a) with or without it, so a
                    // release matches its press even when Shift changed in between.
                    out.keysym = uint32_t(XLookupKeysym(&event.xkey, 0));
                    out.control = (event.xkey.state & ControlMask) != 0;
                    return true;
                }
                case FocusOut:
                    out = {TopWindowEvent::Type::LostFocus};
                    return true;
                default: break;
            }
        }
    }

    void setTitle(const char* title) override {
        if (!connection_->alive()) return;
        X11ErrorTrap trap(display_);
        XStoreName(display_, window_, title);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
        XChangeProperty(display_, window_, netName, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title), int(std::strlen(title)));
        XFlush(display_);
    }

    void resize(int width, int height) override {
        if (!connection_->alive() || width <= 0 || height <= 0) return;
        X11ErrorTrap trap(display_);
        // The limits move before the size: while they still hold the window at 800 x 600, a window
        // manager may refuse 1200 x 900.
        fixSize(width, height);
        XResizeWindow(display_, window_, unsigned(width), unsigned(height));
        XFlush(display_);
    }

    bool alive() override { return connection_->alive(); }

private:
    // The window is as large as the editor, no more and no less.
    void fixSize(int width, int height) {
        XSizeHints* hints = XAllocSizeHints();
        if (!hints) return;
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display_, window_, hints);
        XFree(hints);
    }

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    Window window_ = 0;
    Atom deleteWindow_ = 0;
};

}  // namespace

std::unique_ptr<X11TopWindow> openX11TopWindow(const char* title, int width, int height) {
    // X sends sizes as 16-bit numbers: a width of 70000 would arrive as 4464.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    auto connection = X11Connection::open();
    if (!connection) return nullptr;
    auto window = std::make_unique<TopWindow>(std::move(connection));
    if (!window->open(title, width, height)) return nullptr;
    return window;
}

}  // namespace velmora::linux_platform
