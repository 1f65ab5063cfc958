// The window's content: a frame buffer of the frame's size, the background bitmap and the views
// in the order they were added (drawn in that order, so later views lie on top; the mouse goes
// to the topmost view under the pointer first). Knows no window: a backend shows the damaged
// part of the frame buffer and feeds pointer events in window pixels. At a zoom the buffer and
// the window hold device pixels (the frame's size times the factor) while the views keep their
// frame pixels: the frame maps the pointer to frame pixels and the damage to device pixels.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "editor/toolkit/view.h"

namespace gui {

class CFrame {
public:
    CFrame(const CRect& size, BitmapRef background, Scale scale = {});
    ~CFrame();
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    const CRect& getViewSize() const { return size_; }
    Scale scale() const { return scale_; }
    void setBackground(BitmapRef background);
    const BitmapRef& getBackground() const { return background_; }

    // Takes the view; answers it for the caller's use (the frame owns it).
    CView* addView(std::unique_ptr<CView> view);
    // Takes the view out of the frame (neither drawn nor clickable again); the caller gets it
    // back, or it is deleted when release is true (then null).
    std::unique_ptr<CView> removeView(CView* view, bool release = true);
    bool contains(const CView* view) const;

    // A view shown above all others that takes every pointer event until closePopup
    // (option menus' lists); the frame owns it.
    void showPopup(std::unique_ptr<CView> popup);
    void closePopup();
    bool hasPopup() const { return popup_ != nullptr; }

    // Repaints one view into the frame buffer at once (background under it first when the
    // view is not opaque); the damage grows by its rectangle.
    void draw(CView* view);
    // Repaints everything.
    void drawAll();
    // Repaints what lies in the rectangle: the background, the views and the popup.
    void redraw(const CRect& area);
    // Repaints the views that are dirty; true when anything was drawn.
    bool idle();

    // The topmost view under the mouse that takes it, or null.
    CView* getCurrentView() const;
    // The mouse in frame pixels: the last position the backend reported (it may lie outside).
    CPoint getCurrentLocation() const { return mouse_; }

    // Pointer events from the backend, in window pixels. A press goes to the topmost view under
    // the pointer, which then gets every move and the release (the pointer is captured).
    void onMouseDown(const MouseEvent& event);
    // Asked first about a press on the topmost view under the pointer (none while a popup is
    // shown or another button is down): true takes the press, and no view gets it.
    using PressFilter = std::function<bool(CView& view, const MouseEvent& event)>;
    void setPressFilter(PressFilter filter) { pressFilter_ = std::move(filter); }
    void onMouseMoved(const MouseEvent& event);
    void onMouseUp(const MouseEvent& event);
    // The wheel turned by notches (positive: up): to the topmost view under the pointer that
    // takes it; nothing while a popup is shown.
    void onMouseWheel(const MouseEvent& event, int notches);
    // The pointer is somewhere else now (outside the window, or polled), in window pixels.
    void setCurrentLocation(CPoint where) { mouse_ = scale_.frame(where); }
    // The buttons down after the last pointer event.
    int getCurrentButtons() const { return buttons_; }

    const Pixmap& buffer() const { return buffer_; }
    // The part of the buffer drawn since the last call, in the buffer's pixels; empty when
    // nothing was drawn.
    CRect takeDamage();

    // A context for drawing into the buffer, clipped to the frame.
    CDrawContext context(int mouseButtons = 0);

private:
    void paint(CView* view, CDrawContext& context);
    void damage(const CRect& r) { damage_ = damage_.unite(scale_.px(r.intersect(size_))); }
    // The event with its point in frame pixels.
    MouseEvent toFrame(const MouseEvent& event) const { return {scale_.frame(event.where), event.buttons}; }

    CRect size_;
    Scale scale_;
    BitmapRef background_;
    Pixmap buffer_;
    std::vector<std::unique_ptr<CView>> views_;
    std::unique_ptr<CView> popup_;
    CView* captured_ = nullptr;
    PressFilter pressFilter_;
    CPoint mouse_{-1, -1};
    int buttons_ = 0;
    CRect damage_{};
};

}  // namespace gui
