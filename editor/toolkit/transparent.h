// Drawing a bitmap with white as the see-through colour: the knob's and the sliders' handles.
// Internal to the toolkit.
#pragma once

#include "editor/toolkit/draw_context.h"

namespace gui {

// Like CDrawContext::drawBitmap (the part of the bitmap from offset on into dest, clipped to
// the bitmap, dest and the clip rectangle), but pure white pixels (255, 255, 255) are left out
// so that what lies below shows through.
inline void drawTransparent(CDrawContext& context, const CBitmap& bitmap, const CRect& frameDest,
                            CPoint frameOffset = {}) {
    const Pixmap& source = bitmap.pixels();
    const CRect dest = context.scale().px(frameDest);
    const CPoint offset = bitmap.toPixels(frameOffset);
    const int originX = dest.left - offset.x, originY = dest.top - offset.y;
    const CRect area =
        dest.intersect(context.deviceClip()).intersect(bitmap.deviceFrame(frameOffset).offset(originX, originY));
    if (area.empty()) return;
    Pixmap& target = context.target();
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const CColor c = source.get(x - originX, y - originY);
            if (!(c == kWhiteCColor)) target.set(x, y, c);
        }
}

}  // namespace gui
