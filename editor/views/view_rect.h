// A module window's place on screen, read from its parameter's descriptor.
#pragma once

#include <algorithm>

#include "core/params/param_desc.h"

namespace velmora {

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;

    static ViewRect of(const ParamDesc& d) { return {d.x, d.y, d.width, d.height}; }
    // A line end limited to the view's columns x to x + w.
    int clampX(int px) const { return std::clamp(px, x, x + std::max(w, 0)); }
    int clampY(int py) const { return std::clamp(py, y, y + std::max(h, 0)); }
    // The left edge of an 8-pixel marker box, kept inside the view.
    int clampBox(int px) const { return std::clamp(px, x, std::max(x, x + w - 8)); }
};

}  // namespace velmora
