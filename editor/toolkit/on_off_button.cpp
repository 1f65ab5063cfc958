/*
 * Flips a two-state value at each press and draws the matching half of one bitmap.
 */
#include "editor/toolkit/on_off_button.h"

namespace gui {

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int tag, BitmapRef bitmap)
    : CControl(size, listener, tag, std::move(bitmap)) {}

void COnOffButton::draw(CDrawContext& context) {
    if (const BitmapRef& bitmap = getBackground()) {
        const int half = bitmap->getHeight() / 2;
        context.drawBitmap(*bitmap, getViewSize(), {0, value_ >= 0.5f ? half : 0});
    }
    drawn();
}

void COnOffButton::mouse(CDrawContext& context, const MouseEvent&) {
    // Uses the same 0.5 threshold as draw(), so a value of 0.7, shown as on, goes to 0.
    setValue(value_ >= 0.5f ? 0.0f : 1.0f);
    notify(context);
    update(context);
}

}  // namespace gui
