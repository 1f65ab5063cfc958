// The control of a hidden value: no rectangle, no drawing, no mouse; it only holds the value,
// so that every parameter has a control.
#pragma once

#include "editor/toolkit/control.h"

namespace velmora {

class HiddenValueControl : public gui::CControl {
public:
    HiddenValueControl(gui::CPoint at, gui::CControlListener* listener, int tag)
        : gui::CControl({at.x, at.y, at.x, at.y}, listener, tag) {}

    void draw(gui::CDrawContext&) override {}
    bool hitTest(gui::CPoint) const override { return false; }
};

}  // namespace velmora
