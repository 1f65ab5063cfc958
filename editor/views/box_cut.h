// A polyline kept inside a box: where it leaves the box it is drawn up to the edge and
// pauses; where it comes back it resumes from the edge.
#pragma once

#include "editor/toolkit/geometry.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

// Edges inclusive: the box holds left..right and top..bottom.
struct CutBox {
    int left, top, right, bottom;
    bool contains(gui::CPoint p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    // The point moved onto the box's edge, coordinate by coordinate.
    gui::CPoint hold(gui::CPoint p) const;
};

class BoxCutLine {
public:
    BoxCutLine(gui::CDrawContext& context, const CutBox& box) : context_(context), box_(box) {}

    void start(gui::CPoint p);
    // A line from the last point to p (p left out, as lineTo does), cut at the box.
    void to(gui::CPoint p);

private:
    gui::CDrawContext& context_;
    CutBox box_;
    gui::CPoint last_{};
    bool inside_ = false;
};

}  // namespace velmora
