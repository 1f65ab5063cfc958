// The host pumps the GUI thread's messages; the window procedure runs inside that pump, on the
// GUI thread but outside the editor's calls. It paints from the window's own copy of the frame
// and queues pointer events, which tick() hands to the client, so the client is only called
// from within the editor's calls.
#include "platform/windows/win32_child_window.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/windows/module_handle.h"
#include "platform/windows/win32.h"

namespace velmora::windows_platform {
namespace {

constexpr char kClassName[] = "VelmoraEditorWindow";
constexpr int kMaxSide = 16384;
constexpr int kWheelNotch = 120;  // WHEEL_DELTA
constexpr size_t kQueueCapacity = 256;

// The class is registered while a window of it exists, so that a DLL unloaded and loaded again
// registers its own window procedure.
std::mutex classLock;
int classUsers = 0;

int buttonsOf(WPARAM keys) {
    return ((keys & MK_LBUTTON) ? kPrimaryButton : 0) | ((keys & MK_MBUTTON) ? kMiddleButton : 0) |
           ((keys & MK_RBUTTON) ? kSecondaryButton : 0);
}

int signedLow(LPARAM value) { return int(int16_t(uint16_t(uintptr_t(value) & 0xFFFF))); }
int signedHigh(LPARAM value) { return int(int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF))); }

bool keyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

class Win32ChildWindow final : public ChildWindow {
public:
    Win32ChildWindow(int width, int height, ChildWindowClient& client)
        : width_(width), height_(height), client_(client), pixels_(size_t(width) * size_t(height), 0) {}
    ~Win32ChildWindow() override;

    bool open(HWND parent);

    void show(const FrameImage& image, int x, int y, int width, int height) override;
    bool resize(int width, int height) override;
    void tick() override;
    bool pointer(PointerState& state) override;
    void* nativeHandle() const override { return window_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void queue(const PointerEvent& event);
    // Copies rows top to bottom - 1, columns left to right - 1 of the window's pixels to dc.
    void blit(HDC dc, int left, int top, int right, int bottom);

    int width_;
    int height_;
    ChildWindowClient& client_;
    HWND window_ = nullptr;  // null once destroyed, by us or with the host's window
    bool registered_ = false;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB, the layout of a 32-bit DIB
    PointerEvent queue_[kQueueCapacity];
    size_t queued_ = 0;
    int wheelRest_ = 0;
};

bool Win32ChildWindow::open(HWND parent) {
    const HINSTANCE module = ownModule();
    {
        std::lock_guard<std::mutex> lock(classLock);
        if (classUsers == 0) {
            WNDCLASSEXA windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &Win32ChildWindow::procedure;
            windowClass.hInstance = module;
            windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
            windowClass.lpszClassName = kClassName;
            if (RegisterClassExA(&windowClass) == 0) return false;
        }
        ++classUsers;
        registered_ = true;
    }
    window_ = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width_, height_,
                              parent, nullptr, module, this);
    return window_ != nullptr;
}

Win32ChildWindow::~Win32ChildWindow() {
    if (window_ != nullptr) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        if (GetCapture() == window_) ReleaseCapture();
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (registered_) {
        std::lock_guard<std::mutex> lock(classLock);
        if (--classUsers == 0) UnregisterClassA(kClassName, ownModule());
    }
}

LRESULT CALLBACK Win32ChildWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* self = static_cast<Win32ChildWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32ChildWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed with the host's window: nothing more is drawn or read.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT Win32ChildWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    PointerEvent event;
    event.x = signedLow(lParam);
    event.y = signedHigh(lParam);
    event.buttons = buttonsOf(wParam);
    switch (message) {
        case WM_PAINT: {
            // The whole client area, not only the update rectangle: an uncovered area is drawn
            // whole even where the system's update region falls short of it (seen under Wine
            // with XEmbed embedding: a pixel short at its right and bottom edge). A copy of the
            // whole picture costs little.
            PAINTSTRUCT paint;
            if (BeginPaint(window_, &paint)) EndPaint(window_, &paint);
            if (HDC dc = GetDC(window_)) {
                blit(dc, 0, 0, width_, height_);
                ReleaseDC(window_, dc);
            }
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // every pixel is painted from the frame
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // The drag follows the pointer outside the window until every button is up.
            SetCapture(window_);
            event.type = PointerEvent::Type::Press;
            queue(event);
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            if (event.buttons == 0 && GetCapture() == window_) ReleaseCapture();
            event.type = PointerEvent::Type::Release;
            queue(event);
            return 0;
        case WM_MOUSEMOVE:
            event.type = PointerEvent::Type::Motion;
            queue(event);
            return 0;
        case WM_MOUSEWHEEL: {
            // Screen coordinates here; one event per notch, fine-grained wheels add up.
            POINT where = {event.x, event.y};
            ScreenToClient(window_, &where);
            event.type = PointerEvent::Type::Wheel;
            event.x = where.x;
            event.y = where.y;
            event.buttons = buttonsOf(GET_KEYSTATE_WPARAM(wParam));
            wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
            while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
                event.wheel = wheelRest_ > 0 ? 1 : -1;
                wheelRest_ -= event.wheel * kWheelNotch;
                queue(event);
            }
            return 0;
        }
        default: return DefWindowProcA(window_, message, wParam, lParam);
    }
}

void Win32ChildWindow::queue(const PointerEvent& event) {
    // Only the last of a run of motions matters; the editor's drags use positions, not steps.
    if (event.type == PointerEvent::Type::Motion && queued_ > 0) {
        PointerEvent& last = queue_[queued_ - 1];
        if (last.type == PointerEvent::Type::Motion && last.buttons == event.buttons) {
            last = event;
            return;
        }
    }
    if (queued_ < kQueueCapacity) queue_[queued_++] = event;
}

void Win32ChildWindow::tick() {
    // The client may draw, which does not queue; take the events first all the same.
    PointerEvent events[kQueueCapacity];
    const size_t count = queued_;
    std::copy(queue_, queue_ + count, events);
    queued_ = 0;
    for (size_t i = 0; i < count; ++i) client_.onPointer(events[i]);
}

void Win32ChildWindow::blit(HDC dc, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    // A top-down DIB of just the rows shown, full width, so no source row needs reckoning.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -(bottom - top);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, left, top, DWORD(right - left), DWORD(bottom - top), left, 0, 0, UINT(bottom - top),
                      pixels_.data() + size_t(top) * size_t(width_), &info, DIB_RGB_COLORS);
}

bool Win32ChildWindow::resize(int width, int height) {
    if (window_ == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(size_t(width) * size_t(height), 0);
    return SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

void Win32ChildWindow::show(const FrameImage& image, int x, int y, int width, int height) {
    if (window_ == nullptr || image.rgb == nullptr || width <= 0 || height <= 0) return;
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>({int64_t(x) + width, image.width, width_});
    const int64_t bottom = std::min<int64_t>({int64_t(y) + height, image.height, height_});
    if (left >= right || top >= bottom) return;
    for (int64_t row = top; row < bottom; ++row) {
        const uint8_t* from = image.rgb + (size_t(row) * size_t(image.width) + size_t(left)) * 3;
        uint32_t* to = pixels_.data() + size_t(row) * size_t(width_) + size_t(left);
        for (int64_t column = left; column < right; ++column, from += 3)
            *to++ = uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | uint32_t(from[2]);
    }
    if (HDC dc = GetDC(window_)) {
        blit(dc, int(left), int(top), int(right), int(bottom));
        ReleaseDC(window_, dc);
    }
}

bool Win32ChildWindow::pointer(PointerState& state) {
    if (window_ == nullptr) return false;
    POINT where;
    if (!GetCursorPos(&where)) return false;
    state.screenX = where.x;
    state.screenY = where.y;
    if (!ScreenToClient(window_, &where)) return false;
    state.x = where.x;
    state.y = where.y;
    // The physical buttons: the editor swaps them itself where the user did.
    state.buttons = (keyDown(VK_LBUTTON) ? kPrimaryButton : 0) | (keyDown(VK_MBUTTON) ? kMiddleButton : 0) |
                    (keyDown(VK_RBUTTON) ? kSecondaryButton : 0);
    return true;
}

}  // namespace

std::unique_ptr<ChildWindow> createWin32ChildWindow(void* parent, int width, int height, ChildWindowClient& client) {
    const HWND parentWindow = static_cast<HWND>(parent);
    if (parentWindow == nullptr || !IsWindow(parentWindow) || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide)
        return nullptr;
    std::unique_ptr<Win32ChildWindow> window(new Win32ChildWindow(width, height, client));
    if (!window->open(parentWindow)) return nullptr;
    return window;
}

}  // namespace velmora::windows_platform
