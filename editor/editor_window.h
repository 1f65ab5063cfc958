// The editor's frame shown in a child window of the host's window: pointer events go to the
// frame, exposed parts and the frame's damage go to the screen. GUI thread only.
#pragma once

#include <memory>

#include "editor/toolkit/frame.h"
#include "platform/child_window.h"

namespace velmora {

class PlatformServices;

class EditorWindow final : private ChildWindowClient {
public:
    // Null when the platform has no window for this parent.
    static std::unique_ptr<EditorWindow> create(PlatformServices& services, void* parent, gui::CFrame& frame);
    ~EditorWindow();

    // Delivers the window system's events to the frame.
    void tick();
    // Shows what the frame drew since the last call.
    void present();
    // The pointer in frame pixels and on the screen, with the buttons down; false when it
    // cannot be read.
    bool pointer(PointerState& state);
    void* nativeHandle() const;
    // Shows another frame from now on (the editor rebuilt at a new zoom): the window takes the
    // frame's size and shows it whole. False when the window cannot take that size.
    bool attach(gui::CFrame& frame);

private:
    explicit EditorWindow(gui::CFrame& frame) : frame_(&frame) {}
    void onPointer(const PointerEvent& event) override;
    void onExpose(int x, int y, int width, int height) override;
    void show(const gui::CRect& r);

    gui::CFrame* frame_;
    std::unique_ptr<ChildWindow> window_;
    int buttons_ = 0;
};

}  // namespace velmora
