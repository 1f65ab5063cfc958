// The dialog opens a Display connection of its own for as long as it is shown and uses it only
// from the calling thread (the host's GUI thread), as the editor's child window does; the host's
// connections are untouched. An error trap lives as long as the window, so that a bad owner id
// or a window manager's refusal only fails the request, and a server that goes away only ends
// the dialog as if it were closed.
#include "platform/linux/dialogs/dialog_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_error_trap.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_window_image.h"

namespace velmora::linux_platform {
namespace {

// Two presses of the primary button this close in time (ms) and place (pixels) are a double click.
constexpr unsigned long kDoubleClickTime = 400;
// Measured on each axis by itself: 4 pixels right and 4 down still count, 5 right does not.
constexpr int kDoubleClickDistance = 4;
// The largest signed 16-bit number, which is the range of X11 coordinates.
constexpr int kMaxSide = 32767;
// StructureNotifyMask brings the MapNotify and DestroyNotify that dispatch relies on for the focus
// and for gone_.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            StructureNotifyMask;

// The frame takes the buttons in the same bits as the editor's window reports them.
static_assert(gui::kLButton == kPrimaryButton && gui::kMButton == kMiddleButton && gui::kRButton == kSecondaryButton);

// The printable characters of XLookupString's Latin-1 text, as UTF-8; control characters
// (Ctrl held, Delete) are dropped.
std::string printableUtf8(const char* bytes, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
        if (c < 0x80) {
            text.push_back(char(c));
        } else {
            // Latin-1 codes equal the Unicode code points, so two bytes are enough: E9 (é) becomes
            // C0 | 3 = C3 and 80 | 29 = A9.
            text.push_back(char(0xC0 | (c >> 6)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// Keypad keys give the same DialogKey as their main counterparts. On false, key is left unset and
// must not be read.
bool keyOf(KeySym sym, DialogKey& key) {
    switch (sym) {
        case XK_Return:
        case XK_KP_Enter: key = DialogKey::Enter; return true;
        case XK_Escape: key = DialogKey::Escape; return true;
        case XK_Up:
        case XK_KP_Up: key = DialogKey::Up; return true;
        case XK_Down:
        case XK_KP_Down: key = DialogKey::Down; return true;
        case XK_Page_Up:
        case XK_KP_Page_Up: key = DialogKey::PageUp; return true;
        case XK_Page_Down:
        case XK_KP_Page_Down: key = DialogKey::PageDown; return true;
        case XK_Home:
        case XK_KP_Home: key = DialogKey::Home; return true;
        case XK_End:
        case XK_KP_End: key = DialogKey::End; return true;
        case XK_BackSpace: key = DialogKey::Backspace; return true;
        case XK_Tab:
        case XK_ISO_Left_Tab: key = DialogKey::Tab; return true;
        case XK_Left:
        case XK_KP_Left: key = DialogKey::Left; return true;
        case XK_Right:
        case XK_KP_Right: key = DialogKey::Right; return true;
        case XK_space: key = DialogKey::Space; return true;
        default: return false;
    }
}

bool hasProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for zero bytes of the value, since only the type matters: it stays 0 when the window
    // lacks the property. Xlib may still hand back a buffer, which has to be freed.
    const int status =
        XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && type != 0;
}

// The top-level window that holds window: the nearest ancestor the window manager manages
// (it carries WM_STATE), else the ancestor just below the root; 0 when window is no window.
Window topLevelOf(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Window current = window;
    // The bound keeps the walk finite even if the window tree changes between the queries.
    for (int depth = 0; depth < 64; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) == 0) return 0;
        if (children != nullptr) XFree(children);
        // Tested before the step up, because a window manager often puts the managed window into a
        // frame of its own. Going on to the root's child would return that frame instead of the
        // window that carries WM_STATE.
        if (hasProperty(display, current, wmState)) return current;
        if (parent == root || parent == 0) return current;
        current = parent;
    }
    return 0;
}

// One dialog on screen. open must succeed before run; the destructor also clears up after an open
// that failed halfway. Pixels go from the frame's buffer through image_ to the window, and input
// goes from dispatch to the content and its frame.
class DialogWindow {
public:
    DialogWindow(X11Connection& connection, DialogContent& content)
        : connection_(connection), display_(connection.display()), content_(content), trap_(display_) {}
    ~DialogWindow();

    bool open(Window owner, const char* title);
    void run();

private:
    void place(Window owner, int& x, int& y);
    void setProperties(Window owner, const char* title);
    void dispatch(XEvent& event);
    // Copies the frame's damage into the window.
    void present();
    void put(int x, int y, int width, int height);
    // Blocks until the server sends more or goes away.
    void waitForEvents();

    X11Connection& connection_;
    // Declared before trap_, which is constructed from it.
    Display* display_;
    DialogContent& content_;
    // Outlives the destructor's body and image_, which is declared later and so destroyed earlier;
    // errors from their last requests still meet the trap.
    X11ErrorTrap trap_;
    int width_ = 0, height_ = 0;
    Window window_ = 0;
    GC gc_ = nullptr;
    X11WindowImage image_;
    Atom deleteWindow_ = 0;
    // Set by DestroyNotify. It ends run, stops further drawing and keeps the destructor from
    // destroying the window a second time.
    bool gone_ = false;
    // The last primary press, for double clicks.
    Time lastPress_ = 0;
    // clicks_ is the length of the current series of presses; 0 means there has been none yet.
    int lastX_ = 0, lastY_ = 0, clicks_ = 0;
};

DialogWindow::~DialogWindow() {
    // With the server gone, only the GC's memory on this side is given back.
    if (!connection_.closable()) return;
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (!connection_.alive()) return;
    if (window_ != 0 && !gone_) XDestroyWindow(display_, window_);
    // Sends the destroy request and collects any error it causes while the trap is still in place.
    XSync(display_, False);
}

// Centres the dialog on the owner, or on the screen when there is no owner or its position cannot
// be read.
void DialogWindow::place(Window owner, int& x, int& y) {
    const int screen = DefaultScreen(display_);
    const int screenWidth = DisplayWidth(display_, screen), screenHeight = DisplayHeight(display_, screen);
    int centreX = screenWidth / 2, centreY = screenHeight / 2;
    XWindowAttributes attributes;
    Window child = 0;
    int ownerX = 0, ownerY = 0;
    // Both queries must succeed. The translation to root coordinates is needed because a window's
    // own x and y are relative to its parent, which may be a frame.
    if (owner != 0 && XGetWindowAttributes(display_, owner, &attributes) != 0 &&
        XTranslateCoordinates(display_, owner, DefaultRootWindow(display_), 0, 0, &ownerX, &ownerY, &child)) {
        centreX = ownerX + attributes.width / 2;
        centreY = ownerY + attributes.height / 2;
    }
    // The upper limit is applied first and 0 last, so a dialog larger than the screen keeps its
    // top left corner visible. Example: 400 wide, centred at 1900 on a screen of 1920, gives 1700,
    // limited to 1520.
    x = std::max(0, std::min(centreX - width_ / 2, screenWidth - width_));
    y = std::max(0, std::min(centreY - height_ / 2, screenHeight - height_));
}

// Called before the window is mapped, since window managers read most of these properties at that
// moment.
void DialogWindow::setProperties(Window owner, const char* title) {
    // Arrays rather than literals, because XClassHint holds pointers to non-const char.
    char instance[] = "velmora-dialog", className[] = "Velmora";
    XClassHint classHint = {instance, className};
    XSetClassHint(display_, window_, &classHint);

    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    // With this protocol announced, the close button sends a ClientMessage, which dispatch hands
    // to the content, instead of the window manager cutting the connection.
    XSetWMProtocols(display_, window_, &deleteWindow_, 1);

    const Atom dialogType = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Xlib takes format 32 data as an array of longs, also where long has 64 bits. An Atom is an
    // unsigned long, so its address can be passed directly.
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialogType), 1);
    if (owner != 0) {
        XSetTransientForHint(display_, window_, owner);
        const Atom modal = XInternAtom(display_, "_NET_WM_STATE_MODAL", False);
        // The state can be written directly only while the window is unmapped; for a mapped one,
        // the window manager expects a message to the root window.
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&modal), 1);
    }

    // A fixed size at the place chosen.
    XSizeHints* size = XAllocSizeHints();
    if (size != nullptr) {
        size->flags = PMinSize | PMaxSize | PPosition | USPosition;
        // An equal minimum and maximum tell the window manager that the size cannot be changed.
        size->min_width = size->max_width = width_;
        size->min_height = size->max_height = height_;
        XSetWMNormalHints(display_, window_, size);
        XFree(size);
    }
    XWMHints* hints = XAllocWMHints();
    if (hints != nullptr) {
        hints->flags = InputHint | StateHint;
        hints->input = True;
        hints->initial_state = NormalState;
        XSetWMHints(display_, window_, hints);
        XFree(hints);
    }

    // The name last: whoever finds the window by its name finds the other properties set.
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), int(strlen(title)));
    // WM_NAME as well, for window managers and tools that do not read _NET_WM_NAME.
    XStoreName(display_, window_, title);
}

// Builds everything in an order that lets the first Expose be answered at once: image, window,
// properties, the converted picture, and only then the mapping. On false, the destructor releases
// what was made so far.
bool DialogWindow::open(Window ownerWindow, const char* title) {
    const gui::CRect size = content_.frame().getViewSize();
    width_ = size.width();
    height_ = size.height();
    // Checked before anything is created, so an empty or oversized frame leaves nothing on the
    // server.
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide) return false;

    const int screen = DefaultScreen(display_);
    if (!image_.create(display_, screen, width_, height_)) return false;
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);

    // A bad owner id fails only these requests.
    const Window owner = ownerWindow != 0 ? topLevelOf(display_, ownerWindow) : 0;
    XSync(display_, False);
    int x = 0, y = 0;
    place(owner, x, y);

    XSetWindowAttributes attributes = {};
    attributes.background_pixel = image_.format().pixel(0, 0, 0);
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(display_, screen);
    // Selected at creation, so the first MapNotify and Expose cannot be missed.
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width_),
                            static_cast<unsigned>(height_), 0, depth, InputOutput, visual,
                            CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    // setProperties measures the title with strlen, so a null title becomes an empty one here.
    setProperties(owner, title != nullptr ? title : "");

    content_.frame().drawAll();
    // The result is dropped on purpose: the whole buffer is converted next, and damage left
    // standing would make the first present repeat that work.
    content_.frame().takeDamage();
    const gui::Pixmap& buffer = content_.frame().buffer();
    image_.convert(buffer.data(), 0, 0, width_ * height_);

    XMapRaised(display_, window_);
    XSync(display_, False);
    return window_ != 0 && connection_.alive();
}

void DialogWindow::put(int x, int y, int width, int height) {
    // Cuts the rectangle to the window: x = -5 with a width of 20 becomes columns 0 to 15. If
    // nothing remains, no request is sent.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
    if (left >= right || top >= bottom) return;
    image_.put(display_, window_, gc_, left, top, right - left, bottom - top);
}

void DialogWindow::present() {
    gui::CFrame& frame = content_.frame();
    // Runs before the damage is taken, so what idle changes is shown in this same pass.
    frame.idle();
    const gui::CRect damage = frame.takeDamage().intersect({0, 0, width_, height_});
    if (damage.empty()) return;
    const gui::Pixmap& buffer = frame.buffer();
    // Converts only the damaged columns of each row. The buffer has 3 bytes per pixel and no
    // padding: in a window 400 wide, row 2 from column 10 starts at (2 * 400 + 10) * 3 = 2430.
    for (int row = damage.top; row < damage.bottom; ++row)
        image_.convert(buffer.data() + (size_t(row) * size_t(width_) + size_t(damage.left)) * 3, damage.left, row,
                       damage.width());
    put(damage.left, damage.top, damage.width(), damage.height());
}

// Translates one X event into calls on the frame or the content. It draws nothing new itself; run
// calls present afterwards.
void DialogWindow::dispatch(XEvent& event) {
    if (event.xany.window != window_) return;
    gui::CFrame& frame = content_.frame();
    switch (event.type) {
        // Repaints from image_, which still holds the last converted picture, so the views are not
        // drawn again.
        case Expose: put(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height); break;
        // Only now, because the server refuses the focus to a window that is not viewable.
        case MapNotify: XSetInputFocus(display_, window_, RevertToParent, CurrentTime); break;
        case ButtonPress: {
            const gui::MouseEvent mouse{{event.xbutton.x, event.xbutton.y}, 0};
            if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
                // The core protocol reports wheel steps as presses of buttons 4 (up, 1) and 5
                // (down, -1). They never count as clicks, and their releases are meant to carry no
                // bit.
                frame.onMouseWheel({mouse.where, buttonsOf(event.xbutton.state)}, event.xbutton.button == Button4 ? 1 : -1);
                break;
            }
            const int bit = buttonBit(event.xbutton.button);
            if (bit == 0) break;
            if (bit == gui::kLButton) {
                // Compared with the previous press, not the first: presses at 1000, 1300 and 1600
                // ms in one place count 1, 2, 3. The test of clicks_ keeps the very first press
                // from being compared with the initial zeros.
                const bool again = clicks_ > 0 && event.xbutton.time - lastPress_ <= kDoubleClickTime &&
                                   std::abs(event.xbutton.x - lastX_) <= kDoubleClickDistance &&
                                   std::abs(event.xbutton.y - lastY_) <= kDoubleClickDistance;
                clicks_ = again ? clicks_ + 1 : 1;
                lastPress_ = event.xbutton.time;
                lastX_ = event.xbutton.x;
                lastY_ = event.xbutton.y;
                // Told before the frame passes the press on, so the content knows the click count
                // when a view reacts to it.
                content_.onPrimaryPress(clicks_);
            }
            // X reports the button state from just before the event, so the pressed button is
            // added here and the released one taken out below.
            frame.onMouseDown({mouse.where, buttonsOf(event.xbutton.state) | bit});
            break;
        }
        case ButtonRelease: {
            const int bit = buttonBit(event.xbutton.button);
            if (bit == 0) break;
            frame.onMouseUp({{event.xbutton.x, event.xbutton.y}, buttonsOf(event.xbutton.state) & ~bit});
            break;
        }
        case MotionNotify:
            frame.onMouseMoved({{event.xmotion.x, event.xmotion.y}, buttonsOf(event.xmotion.state)});
            break;
        case KeyPress: {
            DialogKey key;
            // Index 0 is the keysym without modifiers, so Shift+Tab arrives as Tab. Keys found
            // here, the space bar among them, go to onKey and not to onText.
            if (keyOf(XLookupKeysym(&event.xkey, 0), key)) {
                content_.onKey(key);
                break;
            }
            char bytes[16];
            KeySym sym = 0;
            const int length = XLookupString(&event.xkey, bytes, sizeof bytes, &sym, nullptr);
            // XLookupString does not terminate its text, so the length has to go along.
            const std::string typed = printableUtf8(bytes, length);
            if (!typed.empty()) content_.onText(typed.c_str());
            break;
        }
        case ClientMessage:
            // Only a request: the loop goes on until the content reports that it has finished.
            if (event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == deleteWindow_) content_.onCloseRequest();
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) gone_ = true;
            break;
        default: break;
    }
}

void DialogWindow::waitForEvents() {
    // No time limit. Polling is right only after XPending found nothing: events Xlib has already
    // read into its queue would not wake it.
    pollfd socket = {ConnectionNumber(display_), POLLIN, 0};
    while (poll(&socket, 1, -1) < 0 && errno == EINTR) {
    }
}

void DialogWindow::run() {
    // XNextEvent only takes what XPending has counted: on a lost connection it would wait for
    // nothing and crash.
    while (!content_.finished() && !gone_ && connection_.alive()) {
        // XPending also flushes the output, so the drawing done for the last event reaches the
        // server before the wait.
        if (XPending(display_) <= 0) {
            waitForEvents();
            continue;
        }
        XEvent event;
        XNextEvent(display_, &event);
        takeLastMotion(display_, event);
        dispatch(event);
        // After each event, so a change made by a handler shows without waiting for an Expose.
        if (!gone_) present();
    }
    // Destroyed by someone else, or the server gone: the dialog ends as if closed.
    if (!content_.finished()) content_.onCloseRequest();
}

}  // namespace

// True means the dialog was shown and has ended, not that the user accepted anything; the outcome
// is in content. False means it could not be opened.
bool runModalDialog(void* owner, const char* title, DialogContent& content) {
    const std::unique_ptr<X11Connection> connection = X11Connection::open();
    if (connection == nullptr) return false;
    // Declared after the connection and so destroyed before it: the destructor still needs the
    // display.
    DialogWindow window(*connection, content);
    // owner carries an X window id in a pointer's shape and is never dereferenced; null means no
    // owner.
    if (!window.open(static_cast<Window>(reinterpret_cast<uintptr_t>(owner)), title)) return false;
    window.run();
    return true;
}

}  // namespace velmora::linux_platform
