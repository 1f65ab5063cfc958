// A button that is 1 while pressed with the pointer inside and 0 otherwise; it shows frame 1 of
// its bitmap while its value is 1. The listener hears each change.
#pragma once

#include "editor/toolkit/control.h"

namespace gui {

class CKickButton : public CControl {
public:
    // frameHeight: height of one frame of the bitmap; offset: where in the bitmap frame 0 starts.
    CKickButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, BitmapRef bitmap,
                CPoint offset = {});

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
    void mouseMoved(CDrawContext& context, const MouseEvent& event) override;
    void mouseUp(CDrawContext& context, const MouseEvent& event) override;

    int frameHeight() const { return frameHeight_; }
    CPoint offset() const { return offset_; }

private:
    int frameHeight_;
    CPoint offset_;
    bool pressed_ = false;  // its own mouse() began the press (subclasses may take the press over)
};

}  // namespace gui
