// Sliders: a track bitmap with a handle bitmap that moves between two handle positions: the
// handle's top (vertical) or left edge (horizontal) in frame pixels, like the control's own
// rectangle (a slider at top y whose handle runs over its whole height h gets y and
// y + h - handle height). Vertical sliders with kBottom have 0 at the bottom;
// horizontal ones with kLeft have 0 at the left. The value follows the pointer's absolute
// position: a press on the handle keeps the point grabbed, a press beside it first centres the
// handle on the pointer.
#pragma once

#include "editor/toolkit/control.h"

namespace gui {

class CSlider : public CControl {
public:
    // minPos, maxPos: the handle's first and last position; style: kBottom or kLeft.
    CSlider(const CRect& size, CControlListener* listener, int tag, int minPos, int maxPos, BitmapRef handle,
            BitmapRef background, CPoint offset, int style, bool vertical);

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
    void mouseMoved(CDrawContext& context, const MouseEvent& event) override;
    void mouseUp(CDrawContext& context, const MouseEvent& event) override;

    // The handle's rectangle in frame pixels for a value.
    CRect handleRect(float value) const;

private:
    float valueAt(CPoint where) const;

    int minPos_, maxPos_;
    BitmapRef handle_;
    CPoint offset_;
    int style_;
    bool vertical_;
    int grab_ = 0;  // pointer minus handle start, along the slider, at the press
};

class CVerticalSlider : public CSlider {
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, int tag, int minPos, int maxPos,
                    BitmapRef handle, BitmapRef background, CPoint offset = {}, int style = kBottom)
        : CSlider(size, listener, tag, minPos, maxPos, std::move(handle), std::move(background), offset, style, true) {}
};

class CHorizontalSlider : public CSlider {
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, int tag, int minPos, int maxPos,
                      BitmapRef handle, BitmapRef background, CPoint offset = {}, int style = kLeft)
        : CSlider(size, listener, tag, minPos, maxPos, std::move(handle), std::move(background), offset, style, false) {}
};

}  // namespace gui
