// A scripted ChildWindow for tests: it keeps what was shown in a pixel buffer of its own size,
// records each shown rectangle, and delivers the pointer events and exposes a test queued at
// the next tick, as a window system would. GUI thread only, like the real one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/child_window.h"

namespace velmora {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

class FakeChildWindow final : public ChildWindow {
public:
    // onDestroyed runs in the destructor (the services forget the window there).
    FakeChildWindow(void* parent, int width, int height, ChildWindowClient& client,
                    std::function<void(FakeChildWindow*)> onDestroyed);
    ~FakeChildWindow() override;

    // --- Script: delivered in order at the next tick ---
    void queuePointer(PointerEvent::Type type, int x, int y, int buttons);
    void queueExpose(int x, int y, int width, int height);
    // What pointer() answers; default (0, 0), no buttons. unavailable: pointer() is false.
    void setPointer(int x, int y, int buttons);
    void setPointerUnavailable();
    // Where the window stands on the screen, for pointer()'s screen position; default (0, 0).
    void setScreenOrigin(int x, int y);

    // --- Record ---
    void* parent() const { return parent_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // width x height RGB pixels as shown so far (black before), rows top to bottom.
    const std::vector<uint8_t>& screen() const { return screen_; }
    // Each show's rectangle as asked, before clipping, in call order.
    const std::vector<WindowRect>& shown() const { return shown_; }

    // --- ChildWindow ---
    void show(const FrameImage& image, int x, int y, int width, int height) override;
    // The screen starts black again at the new size.
    bool resize(int width, int height) override;
    void tick() override;
    bool pointer(PointerState& state) override;
    void* nativeHandle() const override { return const_cast<FakeChildWindow*>(this); }

private:
    struct Queued {
        bool expose;
        PointerEvent pointer;
        WindowRect rect;
    };

    void* parent_;
    int width_;
    int height_;
    ChildWindowClient& client_;
    std::function<void(FakeChildWindow*)> onDestroyed_;
    std::deque<Queued> queue_;
    std::vector<uint8_t> screen_;
    std::vector<WindowRect> shown_;
    bool pointerAvailable_ = true;
    int pointerX_ = 0, pointerY_ = 0, pointerButtons_ = 0;
    int originX_ = 0, originY_ = 0;
};

}  // namespace velmora
