/*
 * Joins a frame, which draws into its own pixel buffer, to a child window of the host. Input goes
 * to the frame, and what the frame repainted in answer is copied to the window straight away;
 * exposed areas are copied from the buffer without drawing. The frame is borrowed, and another can
 * take its place while the window stays.
 */
#include "editor/editor_window.h"

#include "platform/services.h"

namespace velmora {

std::unique_ptr<EditorWindow> EditorWindow::create(PlatformServices& services, void* parent, gui::CFrame& frame) {
    std::unique_ptr<EditorWindow> window(new EditorWindow(frame));
    const gui::Pixmap& buffer = frame.buffer();
    // The object must exist before its window, because it is handed over as the client that
    // receives the events.
    window->window_ = services.createChildWindow(parent, buffer.width(), buffer.height(), *window);
    if (!window->window_) return nullptr;
    return window;
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::tick() { window_->tick(); }

void EditorWindow::present() {
    const gui::CRect damage = frame_->takeDamage();
    if (!damage.empty()) show(damage);
}

bool EditorWindow::pointer(PointerState& state) { return window_->pointer(state); }

void* EditorWindow::nativeHandle() const { return window_->nativeHandle(); }

bool EditorWindow::attach(gui::CFrame& frame) {
    frame_ = &frame;
    buttons_ = 0;
    const gui::Pixmap& buffer = frame.buffer();
    if (!window_->resize(buffer.width(), buffer.height())) return false;
    // The whole buffer is shown next, so damage gathered so far is dropped instead of being shown
    // again by present.
    frame.takeDamage();
    show(buffer.bounds());
    return true;
}

void EditorWindow::show(const gui::CRect& r) {
    const gui::Pixmap& buffer = frame_->buffer();
    const gui::CRect part = r.intersect(buffer.bounds());
    if (part.empty()) return;
    window_->show({buffer.data(), buffer.width(), buffer.height()}, part.left, part.top, part.width(), part.height());
}

void EditorWindow::onPointer(const PointerEvent& event) {
    const gui::MouseEvent mouse{{event.x, event.y}, event.buttons};
    switch (event.type) {
        case PointerEvent::Type::Press:
            // A second button joining a drag stays with the view that has the pointer.
            if (buttons_ == 0)
                frame_->onMouseDown(mouse);
            else
                frame_->onMouseMoved(mouse);
            break;
        case PointerEvent::Type::Motion: frame_->onMouseMoved(mouse); break;
        case PointerEvent::Type::Release: frame_->onMouseUp(mouse); break;
        case PointerEvent::Type::Wheel: frame_->onMouseWheel(mouse, event.wheel); break;
    }
    // Stored after the switch, since a press must see the buttons held before it: with one already
    // down, the second press goes on as a move.
    buttons_ = event.buttons;
    present();
}

void EditorWindow::onExpose(int x, int y, int width, int height) { show({x, y, x + width, y + height}); }

}  // namespace velmora
