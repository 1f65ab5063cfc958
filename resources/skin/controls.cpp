/*
 * Builds the list of on-screen controls from the parameter descriptors and works out where a
 * knob's value dot goes. The first call of visibleControls describes all parameters, sends each
 * through controlRect and keeps those that overlap the window; later calls return the same list,
 * which findControl searches. The knob functions keep no state and work from a rectangle, a value
 * or both.
 */
#include "resources/skin/controls.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/params/catalogue/layout.h"
#include "core/params/param_map.h"

namespace skin {

using velmora::ParamDesc;

namespace {

gui::CRect sized(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

gui::CRect buttonRect(const ParamDesc& d) {
    struct Size {
        const char* name;
        int w, h;
    };
    static const Size kButtons[] = {
        {"synchronize", 23, 8}, {"sig mix", 19, 8}, {"ring mod", 19, 8},
        {"freq mod", 19, 8},    {"chain", 13, 13},  {"view help", 14, 18},
    };
    for (const Size& b : kButtons)
        if (std::strcmp(d.name, b.name) == 0) return sized(d.x, d.y, b.w, b.h);
    // A button whose name is not in the table gets an empty rectangle, and visibleControls then
    // leaves it out.
    return {};
}

}  // namespace

gui::CRect controlRect(const ParamDesc& d) {
    switch (d.kind) {
        case velmora::kKeyUpper:
        case velmora::kKeyLower:
        case velmora::kInfoDisplay:
            return sized(d.x, d.y, d.width, d.height);
        case velmora::kModuleWindow: {
            // For this kind minimum and maximum are offsets to the opposite corner, not a value
            // range. They may be negative, so the corners are sorted: x = 100 with minimum -20
            // spans 80 to 100.
            int x0 = d.x, y0 = d.y, x1 = d.x + d.minimum, y1 = d.y + d.maximum;
            return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        }
        case velmora::kTallSlider: return sized(d.x, d.y - 4, 18, 93);
        case velmora::kShortSlider: return sized(d.x, d.y - 4, 18, 51);
        case velmora::kHorizontalSlider: return sized(d.x - 4, d.y, 45, 14);
        case velmora::kNoteMarker: return sized(d.x, d.y, 12, 7);
        case velmora::kOnOffButton: return buttonRect(d);
        case velmora::kLargeKnob: return sized(d.x, d.y, 27, 27);
        case velmora::kSmallKnob: return sized(d.x, d.y - 1, 22, 22);
        case velmora::kOptionMenu: return sized(d.x, d.y, 43, 8);
        case velmora::kLoadButton: return sized(d.x, d.y, 15, 10);
        case velmora::kValueBox: return sized(d.x, d.y, 23, 8);
        default: return {};
    }
}

const std::vector<Control>& visibleControls() {
    static const std::vector<Control> controls = [] {
        static ParamDesc descs[velmora::kNumParams];
        velmora::describeAllParams(descs);
        std::vector<Control> out;
        const gui::CRect window{0, 0, kWindowWidth, kWindowHeight};
        for (int i = 0; i < velmora::kNumParams; ++i) {
            gui::CRect r = controlRect(descs[i]);
            // A control partly outside the window keeps its whole rectangle; the intersection is
            // just a test.
            if (r.empty() || r.intersect(window).empty()) continue;
            out.push_back({i, velmora::locateParam(i).row, descs[i], r});
        }
        return out;
    }();
    return controls;
}

Point knobCentre(const gui::CRect& r) { return {r.left + r.width() / 2.0, r.top + r.height() / 2.0}; }

// Hidden parameters are skipped in the list, so an index is not a position in it and must be
// searched for. The pointer stays valid because the list is static and constant.
const Control* findControl(int index) {
    for (const Control& c : visibleControls())
        if (c.index == index) return &c;
    return nullptr;
}

double knobDotRadius(const gui::CRect& r) { return r.width() * 0.22; }

double knobAngle(double value) {
    constexpr double pi = std::numbers::pi;
    return (225.0 - 270.0 * value) * pi / 180.0;
}

Point knobDotCentre(const gui::CRect& r, double value) {
    Point c = knobCentre(r);
    double a = knobAngle(value), rad = knobDotRadius(r);
    // The sine is subtracted because y grows downwards. A 27 x 27 knob at (0, 0) with value 0.5
    // has angle 90 degrees and radius 5.94, so its dot is centred at (13.5, 7.56).
    return {c.x + std::cos(a) * rad, c.y - std::sin(a) * rad};
}

gui::CPoint knobDotCorner(const gui::CRect& r, double value) {
    Point p = knobDotCentre(r, value);
    return {int(std::lround(p.x - 2.5)), int(std::lround(p.y - 2.5))};
}

}  // namespace skin
