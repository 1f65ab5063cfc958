// Threads: the window opens a Display connection of its own and uses it only from the host's
// GUI thread, so no other thread ever touches it and Xlib's locking is not needed for it.
// XInitThreads is therefore not called: it only works before any other Xlib call of the
// process, which is long past when a host loads a plug-in, and libX11 1.8 and later, as
// distributions build it, enable the locking by themselves at load. The host's own
// connections, and the threads that use them, are not affected by anything done here except
// the process-wide error handlers (see x11_error_trap.h). A server that goes away takes the
// window with it: the window stops using the connection (see x11_connection.h) and stays
// empty until the editor is closed; the next open makes a new connection.
//
// The window's background is a server-side pixmap that holds what was last shown: the server
// repaints any uncovered part from it by itself, also while the GUI thread is busy elsewhere
// (in a modal dialog's loop, or in the host) and cannot answer the exposure.
#include "platform/linux/x11_child_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_error_trap.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_window_image.h"

namespace velmora::linux_platform {
namespace {

constexpr int kMaxSide = 32767;  // X11 window sizes are 16-bit
constexpr long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;

class X11ChildWindow final : public ChildWindow {
public:
    X11ChildWindow(std::unique_ptr<X11Connection> connection, int width, int height, ChildWindowClient& client)
        : connection_(std::move(connection)), display_(connection_->display()), width_(width), height_(height),
          client_(client) {}
    ~X11ChildWindow() override;

    bool open(Window parent);

    void show(const FrameImage& image, int x, int y, int width, int height) override;
    bool resize(int width, int height) override;
    void tick() override;
    bool pointer(PointerState& state) override;
    void* nativeHandle() const override {
        return reinterpret_cast<void*>(static_cast<uintptr_t>(window_));
    }

private:
    void dispatch(const XEvent& event);
    // False, and the window given up, once the server has gone.
    bool connected();

    std::unique_ptr<X11Connection> connection_;
    Display* display_;
    int width_;
    int height_;
    int screen_ = 0;
    ChildWindowClient& client_;
    Window window_ = 0;
    Pixmap shown_ = 0;  // the window's background: what was last shown
    GC gc_ = nullptr;
    // False until the window is up, and once the server has destroyed it (with the host's
    // window) or gone: then nothing is drawn and the pointer cannot be read.
    bool alive_ = false;
    X11WindowImage image_;
};

bool X11ChildWindow::open(Window parent) {
    X11ErrorTrap trap(display_);
    XWindowAttributes parentAttributes;
    const Status found = XGetWindowAttributes(display_, parent, &parentAttributes);
    XSync(display_, False);
    if (found == 0 || trap.caught() || !connected()) return false;

    // The window uses its screen's default visual with its own colormap and border, so it does
    // not depend on the visual of the host's window.
    const int screen = XScreenNumberOfScreen(parentAttributes.screen);
    screen_ = screen;
    if (!image_.create(display_, screen, width_, height_)) return false;
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);

    // Black until the first picture is shown.
    shown_ = XCreatePixmap(display_, RootWindow(display_, screen), static_cast<unsigned>(width_),
                           static_cast<unsigned>(height_), static_cast<unsigned>(depth));
    XGCValues values = {};
    values.foreground = image_.format().pixel(0, 0, 0);
    values.graphics_exposures = False;  // copies from the pixmap never miss a part
    gc_ = XCreateGC(display_, shown_, GCForeground | GCGraphicsExposures, &values);
    XFillRectangle(display_, shown_, gc_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_));

    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = shown_;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display_, screen);
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(display_, parent, 0, 0, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 0, depth, InputOutput, visual,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    XMapWindow(display_, window_);
    XSync(display_, False);
    if (trap.caught() || !connected()) return false;
    alive_ = true;
    return true;
}

X11ChildWindow::~X11ChildWindow() {
    if (!connection_->closable()) return;
    // The window may be gone already with the host's window; the trap takes that error. With the
    // server gone, only the GC's memory on this side is given back.
    X11ErrorTrap trap(display_);
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (!connected()) return;
    if (window_ != 0) XDestroyWindow(display_, window_);
    if (shown_ != 0) XFreePixmap(display_, shown_);
    XSync(display_, False);
}

bool X11ChildWindow::connected() {
    if (connection_->alive()) return true;
    // The window went with the server.
    alive_ = false;
    window_ = 0;
    return false;
}

bool X11ChildWindow::resize(int width, int height) {
    if (!alive_ || !connected() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    if (width == width_ && height == height_) return true;
    if (!image_.create(display_, screen_, width, height)) return false;
    width_ = width;
    height_ = height;
    X11ErrorTrap trap(display_);
    // A background of the new size, black until the next picture is shown.
    const Pixmap shown = XCreatePixmap(display_, RootWindow(display_, screen_), static_cast<unsigned>(width),
                                       static_cast<unsigned>(height),
                                       static_cast<unsigned>(DefaultDepth(display_, screen_)));
    XFillRectangle(display_, shown, gc_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSetWindowBackgroundPixmap(display_, window_, shown);
    if (shown_ != 0) XFreePixmap(display_, shown_);
    shown_ = shown;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    return !trap.caught() && connected();
}

void X11ChildWindow::show(const FrameImage& image, int x, int y, int width, int height) {
    if (!alive_ || !connected() || image.rgb == nullptr || width <= 0 || height <= 0) return;
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>({int64_t(x) + width, image.width, width_});
    const int64_t bottom = std::min<int64_t>({int64_t(y) + height, image.height, height_});
    if (left >= right || top >= bottom) return;
    const int count = int(right - left);
    for (int64_t row = top; row < bottom; ++row)
        image_.convert(image.rgb + (size_t(row) * size_t(image.width) + size_t(left)) * 3, int(left), int(row), count);
    X11ErrorTrap trap(display_);
    image_.put(display_, shown_, gc_, int(left), int(top), count, int(bottom - top));
    XCopyArea(display_, shown_, window_, gc_, int(left), int(top), unsigned(count), unsigned(bottom - top), int(left),
              int(top));
    XFlush(display_);
}

void X11ChildWindow::tick() {
    for (;;) {
        XEvent event;
        {
            if (!connected()) return;
            X11ErrorTrap trap(display_);
            if (XPending(display_) <= 0) return;
            XNextEvent(display_, &event);
            takeLastMotion(display_, event);
        }
        // Without the trap: the client's code may call the host, whose errors are its own.
        dispatch(event);
    }
}

void X11ChildWindow::dispatch(const XEvent& event) {
    if (event.xany.window != window_) return;
    switch (event.type) {
        case Expose:
            if (alive_)
                client_.onExpose(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            break;
        case ButtonPress:
        case ButtonRelease: {
            // The wheel comes as presses of buttons 4 (up) and 5 (down), one per notch.
            if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
                if (event.type != ButtonPress) break;
                PointerEvent wheel;
                wheel.type = PointerEvent::Type::Wheel;
                wheel.buttons = buttonsOf(event.xbutton.state);
                wheel.x = event.xbutton.x;
                wheel.y = event.xbutton.y;
                wheel.wheel = event.xbutton.button == Button4 ? 1 : -1;
                client_.onPointer(wheel);
                break;
            }
            const int bit = buttonBit(event.xbutton.button);
            if (bit == 0) break;
            PointerEvent pointer;
            const int before = buttonsOf(event.xbutton.state);
            pointer.type = event.type == ButtonPress ? PointerEvent::Type::Press : PointerEvent::Type::Release;
            pointer.buttons = event.type == ButtonPress ? (before | bit) : (before & ~bit);
            pointer.x = event.xbutton.x;
            pointer.y = event.xbutton.y;
            client_.onPointer(pointer);
            break;
        }
        case MotionNotify: {
            PointerEvent pointer;
            pointer.type = PointerEvent::Type::Motion;
            pointer.buttons = buttonsOf(event.xmotion.state);
            pointer.x = event.xmotion.x;
            pointer.y = event.xmotion.y;
            client_.onPointer(pointer);
            break;
        }
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) {
                alive_ = false;
                window_ = 0;
            }
            break;
        default: break;
    }
}

bool X11ChildWindow::pointer(PointerState& state) {
    if (!alive_ || !connected()) return false;
    X11ErrorTrap trap(display_);
    Window root = 0, child = 0;
    unsigned int mask = 0;
    // False when the pointer is on another screen: then the window position means nothing.
    if (!XQueryPointer(display_, window_, &root, &child, &state.screenX, &state.screenY, &state.x, &state.y, &mask) ||
        trap.caught() || !connected())
        return false;
    state.buttons = buttonsOf(mask);
    return true;
}

}  // namespace

std::unique_ptr<ChildWindow> createX11ChildWindow(void* parent, int width, int height,
                                                  ChildWindowClient& client) {
    const Window parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
    if (parentWindow == 0 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (connection == nullptr) return nullptr;
    // From here on the destructor gives back whatever open() got.
    std::unique_ptr<X11ChildWindow> window(new X11ChildWindow(std::move(connection), width, height, client));
    if (!window->open(parentWindow)) return nullptr;
    return window;
}

}  // namespace velmora::linux_platform
