// Where the editor puts each visible control: the parameter descriptors turned into screen
// rectangles by the same rules per kind that the editor follows.
#pragma once

#include <vector>

#include "core/params/param_desc.h"
#include "editor/toolkit/geometry.h"

namespace skin {

constexpr int kWindowWidth = 647, kWindowHeight = 429;
constexpr int kRowStep = 104;  // rows 2 and 3 lie this much lower

struct Control {
    int index = 0;  // host parameter index
    int row = -1;   // 0..2, or -1 for the keyboard and global controls
    velmora::ParamDesc desc{};
    gui::CRect rect;
};

// The rectangle the editor gives a control of this descriptor (empty for hidden values).
gui::CRect controlRect(const velmora::ParamDesc& desc);

// Every control whose rectangle lies at least partly inside the window, in parameter order.
const std::vector<Control>& visibleControls();

// The visible control of a parameter index; null when it has none.
const Control* findControl(int index);

// Where a knob's dot sits for a value (0..1): on a circle around the knob's centre, from 7:30
// (0) clockwise to 4:30 (1), 0.22 of the knob's width out from the centre.
struct Point {
    double x, y;
};
Point knobCentre(const gui::CRect& r);
double knobDotRadius(const gui::CRect& r);
Point knobDotCentre(const gui::CRect& r, double value);
// The top-left corner of the 5 x 5 dot bitmap for a value: the dot's centre, rounded.
gui::CPoint knobDotCorner(const gui::CRect& r, double value);
// The angle in radians (counter-clockwise from 3 o'clock) for a value 0..1.
double knobAngle(double value);

}  // namespace skin
