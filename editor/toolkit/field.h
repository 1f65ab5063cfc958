// The face of a text field (option menus, displays): the background bitmap from its offset, or
// the back colour without one, and a one-pixel frame. Internal to the toolkit.
#pragma once

#include "editor/toolkit/draw_context.h"

namespace gui {

inline void drawField(CDrawContext& context, const CRect& r, const BitmapRef& background, CPoint backOffset,
                      CColor backColor, CColor frameColor) {
    if (background) {
        context.drawBitmap(*background, r, backOffset);
    } else {
        context.setFillColor(backColor);
        context.fillRect(r);
    }
    context.setFrameColor(frameColor);
    context.drawRect(r);
}

}  // namespace gui
