// A rectangle of the frame that draws itself and may take the mouse.
#pragma once

#include "editor/toolkit/draw_context.h"

namespace gui {

class CFrame;

// A pointer event in frame pixels, with the buttons down (kLButton, kRButton, kMButton).
struct MouseEvent {
    CPoint where;
    int buttons = 0;
};

class CView {
public:
    explicit CView(const CRect& size) : size_(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    const CRect& getViewSize() const { return size_; }
    void setViewSize(const CRect& size) { size_ = size; }

    // Draws the view into the context; the frame has already clipped it to the view.
    virtual void draw(CDrawContext& context);
    // Which pixels take the mouse; an empty view takes none.
    virtual bool hitTest(CPoint where) const { return size_.contains(where); }

    // A button went down over the view. The view then receives every move and the release
    // until all buttons are up (the frame captures the pointer for it).
    virtual void mouse(CDrawContext& context, const MouseEvent& event);
    virtual void mouseMoved(CDrawContext& context, const MouseEvent& event);
    virtual void mouseUp(CDrawContext& context, const MouseEvent& event);
    // The wheel turned over the view by notches (positive: up); true when the view took it.
    virtual bool onWheel(CDrawContext& context, const MouseEvent& event, int notches);

    // Set when the view must be drawn again at the frame's next idle.
    bool isDirty() const { return dirty_; }
    void setDirty(bool dirty = true) { dirty_ = dirty; }

    CFrame* getFrame() const { return frame_; }
    void attached(CFrame* frame) { frame_ = frame; }

private:
    CRect size_;
    bool dirty_ = false;
    CFrame* frame_ = nullptr;
};

}  // namespace gui
