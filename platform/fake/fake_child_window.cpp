/*
 * Delivers scripted events to the client and keeps the pixels it is shown. Pointer events and
 * exposes share one queue, so tick() passes them on in the order they were scripted, both kinds
 * mixed. show() works at once, without a tick. pointer() answers from its own fields and never
 * looks at the queue, so a test that wants the polled pointer to match a queued event must set
 * both.
 */
#include "platform/fake/fake_child_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {

FakeChildWindow::FakeChildWindow(void* parent, int width, int height, ChildWindowClient& client,
                                 std::function<void(FakeChildWindow*)> onDestroyed)
    : parent_(parent),
      width_(width),
      height_(height),
      client_(client),
      onDestroyed_(std::move(onDestroyed)),
      screen_(size_t(width) * size_t(height) * 3, 0) {}

FakeChildWindow::~FakeChildWindow() {
    if (onDestroyed_) onDestroyed_(this);
}

void FakeChildWindow::queuePointer(PointerEvent::Type type, int x, int y, int buttons) {
    Queued event{false, {}, {}};
    event.pointer.type = type;
    event.pointer.x = x;
    event.pointer.y = y;
    event.pointer.buttons = buttons;
    queue_.push_back(event);
}

void FakeChildWindow::queueExpose(int x, int y, int width, int height) {
    queue_.push_back({true, {}, {x, y, width, height}});
}

void FakeChildWindow::setPointer(int x, int y, int buttons) {
    pointerAvailable_ = true;
    pointerX_ = x;
    pointerY_ = y;
    pointerButtons_ = buttons;
}

void FakeChildWindow::setPointerUnavailable() { pointerAvailable_ = false; }

void FakeChildWindow::setScreenOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
}


bool FakeChildWindow::resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    // show() computes its offsets from width_ and height_, so the buffer must change together with
    // them; a refused size leaves all three as they were.
    screen_.assign(size_t(width) * size_t(height) * 3, 0);
    return true;
}

void FakeChildWindow::show(const FrameImage& image, int x, int y, int width, int height) {
    // Logged before the null check, so a call without pixels is still recorded.
    shown_.push_back({x, y, width, height});
    if (image.rgb == nullptr) return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min({x + width, image.width, width_});
    const int bottom = std::min({y + height, image.height, height_});
    // With x 70, width 30, an image 80 wide and a window 100 wide, columns 70 to 79 are copied. A
    // rectangle wholly outside gives right <= left, which the test must stop: the negative
    // difference would become a huge size_t.
    for (int row = top; row < bottom && left < right; ++row)
        memcpy(&screen_[(size_t(row) * width_ + left) * 3], image.rgb + (size_t(row) * image.width + left) * 3,
               size_t(right - left) * 3);
}

// Only what was queued before the tick: events queued by the client's reaction wait for the
// next one.
void FakeChildWindow::tick() {
    std::deque<Queued> events;
    events.swap(queue_);
    for (const Queued& event : events) {
        if (event.expose)
            client_.onExpose(event.rect.x, event.rect.y, event.rect.width, event.rect.height);
        else
            client_.onPointer(event.pointer);
    }
}

bool FakeChildWindow::pointer(PointerState& state) {
    if (!pointerAvailable_) return false;
    state = {pointerX_, pointerY_, originX_ + pointerX_, originY_ + pointerY_, pointerButtons_};
    return true;
}

}  // namespace velmora
