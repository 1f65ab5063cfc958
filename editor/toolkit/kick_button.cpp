/*
 * Makes a momentary button out of one press flag and the value: a press runs the same code as a
 * move, and the release sets the value back to 0.
 */
#include "editor/toolkit/kick_button.h"

namespace gui {

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, BitmapRef bitmap,
                         CPoint offset)
    : CControl(size, listener, tag, std::move(bitmap)), frameHeight_(frameHeight), offset_(offset) {}

void CKickButton::draw(CDrawContext& context) {
    if (const BitmapRef& bitmap = getBackground()) {
        // With offset y 10 and a frame height of 20, frame 1 is read from bitmap row 30.
        const int frame = value_ >= 0.5f ? 1 : 0;
        context.drawBitmap(*bitmap, getViewSize(), {offset_.x, offset_.y + frame * frameHeight_});
    }
    drawn();
}

void CKickButton::mouse(CDrawContext& context, const MouseEvent& event) {
    pressed_ = true;
    // The qualified name bypasses virtual dispatch, so a subclass's mouseMoved() does not run
    // here.
    CKickButton::mouseMoved(context, event);
}

void CKickButton::mouseMoved(CDrawContext& context, const MouseEvent& event) {
    if (!pressed_) return;
    const float value = getViewSize().contains(event.where) ? 1.0f : 0.0f;
    if (value == value_) return;
    setValue(value);
    notify(context);
    update(context);
}

void CKickButton::mouseUp(CDrawContext& context, const MouseEvent&) {
    if (!pressed_) return;
    pressed_ = false;
    // Released outside the button: the move already reported 0, so the listener is not told twice.
    if (value_ == 0.0f) return;
    setValue(0.0f);
    notify(context);
    update(context);
}

}  // namespace gui
