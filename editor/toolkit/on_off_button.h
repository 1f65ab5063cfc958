// A click toggles the value between 0 and 1; the upper half of the bitmap shows 0, the lower 1.
#pragma once

#include "editor/toolkit/control.h"

namespace gui {

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int tag, BitmapRef bitmap);

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
};

}  // namespace gui
