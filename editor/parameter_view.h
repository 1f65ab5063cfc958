// What the change dispatch needs of a parameter's control while the window is open.
#pragma once

namespace velmora {

class ParameterView {
public:
    virtual ~ParameterView() = default;
    virtual void setValue(float value) = 0;
    // Option menus show their entry; other controls ignore it.
    virtual void setEntry(int) {}
    // Repaints the control at once.
    virtual void redraw() = 0;
};

}  // namespace velmora
