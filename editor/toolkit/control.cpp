#include "editor/toolkit/control.h"

#include <algorithm>

#include "editor/toolkit/frame.h"

namespace gui {

CControl::CControl(const CRect& size, CControlListener* listener, int tag, BitmapRef background)
    : CView(size), listener_(listener), tag_(tag), background_(std::move(background)) {}

void CControl::setValue(float value) {
    if (value == value_) return;
    value_ = value;
    setDirty();
}

void CControl::update(CDrawContext& context) {
    if (value_ == oldValue_) return;
    if (CFrame* frame = getFrame()) {
        // In a frame: drawn there, with the background under it and the damage noted (a view
        // taken out of its frame is not drawn at all).
        frame->draw(this);
        return;
    }
    // On its own: straight into the context, clipped to the view.
    const CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect(getViewSize()));
    draw(context);
    context.setClipRect(clip);
    setDirty(false);
}

bool CControl::onWheel(CDrawContext& context, const MouseEvent&, int notches) {
    if (wheelStep_ <= 0.0f || notches == 0) return false;
    const float value = std::clamp(value_ + wheelStep_ * float(notches), 0.0f, 1.0f);
    if (value != value_) {
        setValue(value);
        notify(context);
        update(context);
    }
    return true;
}

void CControl::notify(CDrawContext& context) {
    if (listener_) listener_->valueChanged(&context, this);
}

}  // namespace gui
