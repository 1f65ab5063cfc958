#include "resources/skin/knobs.h"

#include <cmath>

#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

struct KnobShape {
    double skirt;      // radius of the dark body
    double cap;        // radius of the raised cap on it
    double tickInner;  // the scale around it
    double tickOuter;
};

KnobShape shapeOf(int size) {
    if (size >= 27) return {9.6, 8.0, 10.9, 13.3};
    return {7.7, 6.4, 8.7, 10.9};
}

// The scale: one tick per step for a handful of steps, otherwise eleven; the ends and, for a
// range around 0, the middle are drawn longer and lighter.
void paintScale(Surface& bg, const Control& knob, Point c, const KnobShape& s) {
    const velmora::ParamDesc& d = knob.desc;
    const int range = std::abs(d.maximum - d.minimum);
    const bool steps = d.curve == velmora::kCurveSteps && range >= 1 && range <= 8;
    const int ticks = steps ? range + 1 : 11;
    const bool centred = d.minimum == -d.maximum || d.curve == velmora::kCurveCentred;
    for (int i = 0; i < ticks; ++i) {
        const double v = double(i) / (ticks - 1), a = knobAngle(v);
        const bool major = steps || i == 0 || i == ticks - 1 || (centred && 2 * i == ticks - 1);
        const double r0 = major ? s.tickInner : s.tickInner + 0.6, r1 = major ? s.tickOuter : s.tickOuter - 0.6;
        strokeLine(bg, c.x + std::cos(a) * r0, c.y - std::sin(a) * r0, c.x + std::cos(a) * r1, c.y - std::sin(a) * r1,
                   major ? 1.3 : 1.0, major ? pal::kTickMajor : pal::kTick);
    }
}

}  // namespace

void paintKnob(Surface& bg, const Control& knob) {
    const KnobShape s = shapeOf(knob.rect.width());
    const Point c = knobCentre(knob.rect);
    paintScale(bg, knob, c, s);
    fillDisc(bg, c.x + 0.4, c.y + 0.9, s.skirt + 0.6, pal::kKnobShadow, 0.55);
    fillDisc(bg, c.x, c.y, s.skirt, pal::kKnobSkirt);
    // The cap: a lit top edge, a soft gradient face.
    fillDiscGradient(bg, c.x, c.y, s.cap, pal::kKnobRim, pal::kKnobCapBottom);
    fillDiscGradient(bg, c.x, c.y + 0.4, s.cap - 0.8, pal::kKnobCapTop, pal::kKnobCapBottom);
}

Surface knobTemplate(int size, Scale scale) {
    const KnobShape s = shapeOf(size);
    const double c = size / 2.0;
    Surface t(size, size, gui::kWhiteCColor, scale);
    Pixmap& pixels = t.pixels();
    // The outline: device pixels lying wholly in the dark ring between skirt and cap.
    const double half = t.toFrame(0.5);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const double d = std::hypot(t.toFrame(x + 0.5) - c, t.toFrame(y + 0.5) - c);
            if (d <= s.skirt - half && d >= s.cap + half) pixels.set(x, y, gui::kBlackCColor);
        }
    return t;
}

Surface knobDot(Scale scale) {
    Surface dot(5, 5, gui::kWhiteCColor, scale);
    Pixmap& pixels = dot.pixels();
    // Edges fade towards the cap's colour, not to white: the corners alone stay white.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const double dx = dot.toFrame(x + (i + 0.5) / 4) - 2.5, dy = dot.toFrame(y + (j + 0.5) / 4) - 2.5;
                    if (dx * dx + dy * dy <= 2.1 * 2.1) ++hits;
                }
            if (hits) pixels.set(x, y, mix(pal::kKnobCapFace, pal::kDot, hits / 16.0));
        }
    return dot;
}

}  // namespace skin
