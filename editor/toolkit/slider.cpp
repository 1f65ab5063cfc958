#include "editor/toolkit/slider.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "editor/toolkit/transparent.h"

namespace gui {

namespace {
// grab_ while no drag is going on.
constexpr int kNoDrag = INT_MIN;
}  // namespace

CSlider::CSlider(const CRect& size, CControlListener* listener, int tag, int minPos, int maxPos, BitmapRef handle,
                 BitmapRef background, CPoint offset, int style, bool vertical)
    : CControl(size, listener, tag, std::move(background)), minPos_(minPos), maxPos_(maxPos),
      handle_(std::move(handle)), offset_(offset), style_(style), vertical_(vertical), grab_(kNoDrag) {}

CRect CSlider::handleRect(float value) const {
    const CRect& r = getViewSize();
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // The share of the way from the first handle position to the last.
    const bool fromFirst = vertical_ ? (style_ & kBottom) == 0 : (style_ & kLeft) != 0;
    const double share = fromFirst ? v : 1.0 - v;
    const int start = minPos_ + int(std::lround(share * double(maxPos_ - minPos_)));
    const int w = handle_ ? handle_->getWidth() : (vertical_ ? r.width() : 1);
    const int h = handle_ ? handle_->getHeight() : (vertical_ ? 1 : r.height());
    return vertical_ ? CRect{r.left, start, r.left + w, start + h} : CRect{start, r.top, start + w, r.top + h};
}

float CSlider::valueAt(CPoint where) const {
    const int range = maxPos_ - minPos_;
    if (range == 0) return value_;
    const int start = (vertical_ ? where.y : where.x) - grab_;
    const float share = std::clamp(float(start - minPos_) / float(range), 0.0f, 1.0f);
    const bool fromFirst = vertical_ ? (style_ & kBottom) == 0 : (style_ & kLeft) != 0;
    return fromFirst ? share : 1.0f - share;
}

void CSlider::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    if (const BitmapRef& background = getBackground()) context.drawBitmap(*background, r, offset_);
    if (handle_) drawTransparent(context, *handle_, handleRect(value_));
    drawn();
}

void CSlider::mouse(CDrawContext& context, const MouseEvent& event) {
    const CRect handle = handleRect(value_);
    const int first = vertical_ ? handle.top : handle.left;
    const int length = vertical_ ? handle.height() : handle.width();
    const int at = vertical_ ? event.where.y : event.where.x;
    // On the handle: the grabbed point stays under the pointer. Beside it: the handle jumps so
    // that its middle lies under the pointer.
    // A press on the handle leaves the value alone until the pointer moves.
    if (at >= first && at < first + length) {
        grab_ = at - first;
        return;
    }
    grab_ = length / 2;
    CSlider::mouseMoved(context, event);
}

void CSlider::mouseMoved(CDrawContext& context, const MouseEvent& event) {
    if (grab_ == kNoDrag) return;
    const float value = valueAt(event.where);
    if (value == value_) return;
    setValue(value);
    notify(context);
    update(context);
}

void CSlider::mouseUp(CDrawContext&, const MouseEvent&) { grab_ = kNoDrag; }

}  // namespace gui
