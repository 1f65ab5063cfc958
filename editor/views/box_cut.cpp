/*
 * Passes a polyline on to the drawing context, remembering the last point and whether it was
 * inside, so start() must come before to().
 */
#include "editor/views/box_cut.h"

#include <algorithm>

#include "editor/toolkit/draw_context.h"

namespace velmora {

gui::CPoint CutBox::hold(gui::CPoint p) const {
    return {std::clamp(p.x, left, right), std::clamp(p.y, top, bottom)};
}

void BoxCutLine::start(gui::CPoint p) {
    last_ = p;
    inside_ = box_.contains(p);
    if (inside_) context_.moveTo(p);
}

void BoxCutLine::to(gui::CPoint p) {
    const bool inside = box_.contains(p);
    if (inside_ && inside) {
        context_.lineTo(p);
    } else if (inside_) {
        context_.lineTo(box_.hold(p));  // leaves: up to the edge, then pause
    } else if (inside) {
        context_.moveTo(box_.hold(last_));  // comes back: from the edge
        context_.lineTo(p);
    }
    // With both ends outside nothing is drawn, but the state still moves on for the next segment.
    inside_ = inside;
    last_ = p;
}

}  // namespace velmora
