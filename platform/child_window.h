// The editor's window inside the host's window: shows a frame buffer and reports the pointer.
// Every call runs on the host's GUI thread (inside the host's editor open, idle and close),
// and the window calls its client only from within those calls.
#pragma once

#include <cstdint>

namespace velmora {

// An RGB image, 3 bytes per pixel, rows top to bottom.
struct FrameImage {
    const uint8_t* rgb = nullptr;
    int width = 0;
    int height = 0;
};

// Pointer buttons as the editor counts them.
constexpr int kPrimaryButton = 1;    // left, after the user's button mapping
constexpr int kMiddleButton = 2;
constexpr int kSecondaryButton = 4;  // right, after the user's button mapping

// The pointer as polled: in window pixels (valid outside the window too), on the screen, and
// the buttons down.
struct PointerState {
    int x = 0, y = 0;
    int screenX = 0, screenY = 0;
    int buttons = 0;
};

struct PointerEvent {
    enum class Type { Press, Release, Motion, Wheel };
    Type type = Type::Motion;
    int x = 0, y = 0;   // window pixels
    int buttons = 0;    // buttons down after the event (a press includes its button, a release not)
    int wheel = 0;      // Wheel: +1 for a notch away from the user (up), -1 towards
};

class ChildWindowClient {
public:
    virtual void onPointer(const PointerEvent& event) = 0;
    // Part of the window must be shown again (for example after it was uncovered).
    virtual void onExpose(int x, int y, int width, int height) = 0;

protected:
    ~ChildWindowClient() = default;
};

class ChildWindow {
public:
    // Destroys the window and gives up the connection to the window system.
    virtual ~ChildWindow() = default;

    // Copies a rectangle of the image to the same place in the window.
    virtual void show(const FrameImage& image, int x, int y, int width, int height) = 0;
    // Gives the window a new size (the same window, so the host's handle stays valid); false
    // when the size is out of range or the window is gone.
    virtual bool resize(int width, int height) = 0;
    // Handles what the window system sent since the last tick: exposes and pointer events go
    // to the client.
    virtual void tick() = 0;
    // The pointer now, with one question to the window system; false when it cannot be read.
    virtual bool pointer(PointerState& state) = 0;
    // The native window (an X11 Window id, a Win32 HWND), parent of dialogs.
    virtual void* nativeHandle() const = 0;
};

}  // namespace velmora
