#include "editor/toolkit/knob.h"

#include <algorithm>
#include <cmath>

#include "editor/toolkit/transparent.h"

namespace gui {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Value 0 at 225 degrees (7:30), value 1 at -45 degrees (4:30), turning clockwise.
constexpr double kStartAngle = 1.25 * kPi;
constexpr double kRangeAngle = -1.5 * kPi;
// The handle's centre runs this many pixels inside the control's half width.
constexpr double kInset = 3.0;
// Pixels of pointer travel for the whole range.
constexpr float kDragPixels = 200.0f;
// pressValue_ while no drag is going on.
constexpr float kNoDrag = -1.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int tag, BitmapRef background, BitmapRef handle,
             CPoint offset)
    : CControl(size, listener, tag, std::move(background)), handle_(std::move(handle)), offset_(offset),
      pressValue_(kNoDrag) {}

CPoint CKnob::handlePosition(float value) const {
    const CRect& r = getViewSize();
    const double v = std::isnan(value) ? 0.0 : double(clamp01(value));
    const double angle = kStartAngle + kRangeAngle * v;
    const double radius = r.width() / 2.0;
    const double along = std::max(0.0, radius - kInset);
    // The circle's centre is the control's centre; screen y grows downwards.
    const int cx = int(std::floor(r.width() / 2.0 + std::cos(angle) * along + 0.5));
    const int cy = int(std::floor(r.height() / 2.0 - std::sin(angle) * along + 0.5));
    const int w = handle_ ? handle_->getWidth() : 0, h = handle_ ? handle_->getHeight() : 0;
    return {r.left + cx - w / 2, r.top + cy - h / 2};
}

void CKnob::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    if (const BitmapRef& background = getBackground()) context.drawBitmap(*background, r, offset_);
    if (handle_) {
        const CPoint at = handlePosition(value_);
        drawTransparent(context, *handle_, {at.x, at.y, at.x + handle_->getWidth(), at.y + handle_->getHeight()});
    }
    drawn();
}

void CKnob::mouse(CDrawContext&, const MouseEvent& event) {
    pressPoint_ = event.where;
    pressValue_ = std::isnan(value_) ? 0.0f : clamp01(value_);
}

void CKnob::mouseMoved(CDrawContext& context, const MouseEvent& event) {
    if (pressValue_ == kNoDrag) return;
    const int dx = event.where.x - pressPoint_.x, dy = event.where.y - pressPoint_.y;
    const float value = clamp01(pressValue_ + float(dx - dy) / kDragPixels);
    if (value == value_) return;
    setValue(value);
    notify(context);
    update(context);
}

void CKnob::mouseUp(CDrawContext&, const MouseEvent&) { pressValue_ = kNoDrag; }

}  // namespace gui
