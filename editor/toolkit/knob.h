// A round control turned by dragging: the background bitmap (from offset on) with a handle
// bitmap on a circle at the value's angle, from 7:30 (0) clockwise to 4:30 (1).
// A drag sets the value at the press plus the pointer's travel since the press (up or right
// raises it, 200 pixels cover the range), so snapping of the value elsewhere cannot hold it back.
#pragma once

#include "editor/toolkit/control.h"

namespace gui {

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, int tag, BitmapRef background, BitmapRef handle,
          CPoint offset = {});

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
    void mouseMoved(CDrawContext& context, const MouseEvent& event) override;
    void mouseUp(CDrawContext& context, const MouseEvent& event) override;

    // The handle's top-left corner in frame pixels for a value.
    CPoint handlePosition(float value) const;

private:
    BitmapRef handle_;
    CPoint offset_;
    CPoint pressPoint_{};
    float pressValue_ = 0.0f;
};

}  // namespace gui
