/*
 * Draws the parts of an envelope as lines in a view, from values between 0 and 1. Attack is one
 * straight line, while decay and release walk pixel by pixel through a sine table of 4096 entries
 * and pass their points to a BoxCutLine, which keeps the wobble inside the view. wobbleStep sets
 * how fast both walk.
 */
#include "editor/views/envelope_view.h"

#include <cmath>

#include "core/base/value_math.h"
#include "editor/toolkit/draw_context.h"
#include "editor/views/box_cut.h"

namespace velmora {

namespace {
constexpr int kTable = 4096;
constexpr int kMostStep = 1365;
}  // namespace

int wobbleStep(double sineRate, int n) {
    if (n < 1) return kMostStep;
    int k = truncToInt(clampTo(kTable * 150.0 * sineRate / n, 0.0, double(kMostStep)));
    // With n = 100 the step is at least 40: a rate of 0.001 gives 6 and is raised to 40, a rate of
    // 0.01 gives 61 and stays.
    if (k < kTable / n) k = kTable / n;
    // For n of 1 or 2 the minimum itself exceeds the cap (4096 and 2048), so the cap comes last.
    return k < kMostStep ? k : kMostStep;
}

void drawAttackView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape) {
    const int W = view.w - 1, H = view.h - 1;
    context.moveTo({view.clampX(view.x + truncToInt(shape.attack * (W - 6))), view.y + H});
    context.lineTo({view.x + W + 1, view.y});
}

void drawDecayView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape, const double* sine) {
    const int W = view.w - 1, H = view.h - 1;
    // Even a decay of 1 ends 31 pixels before view.x + W, which leaves room to show the sustain.
    const int px = view.clampX(view.x + 2 + truncToInt(shape.decay * (W - 33)));
    const int ys = view.y + truncToInt((1.0 - shape.sustain) * H);
    context.moveTo({view.x, view.y});
    context.lineTo({px, ys});

    // The sustain runs on to the view's right end; its wobble is cut at the top and bottom.
    const int n = view.x + W + 2 - px;
    const int k = wobbleStep(shape.sineRate, n);
    BoxCutLine line(context, {view.x, view.y, view.x + W + 1, view.y + H});
    line.start({px, ys});
    int index = k % kTable;
    for (int step = 1; step < n; ++step) {
        line.to({px + step, ys + truncToInt(shape.sineAmount * sine[index] * H / 2)});
        index = (index + k) % kTable;
    }
}

void drawReleaseView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape,
                     const double* sine) {
    const int W = view.w - 1, H = view.h - 1;
    const int y0 = view.y + truncToInt((1.0 - shape.sustain) * H);
    const int n = truncToInt(shape.release * (W - 6)) + 6;
    const int m = truncToInt(shape.sustain * H) + 1;
    const double length = std::sqrt(double(m) * m + double(n) * n);
    const int k = wobbleStep(shape.sineRate, n);
    BoxCutLine line(context, {view.x, view.y, view.x + W, view.y + H});
    line.start({view.x, y0});
    int index = 0;
    for (int i = n; i >= 1; --i) {
        const int j = n - i + 1;
        // Across the line, scaled by the part of the release still to go.
        const double fraction = double(i) / n * sine[index];
        // (-m, n) / length is the unit vector across the falling line. With n = 40 and m = 30 it
        // is (-0.6, 0.8), so a swing of 5 pixels moves the point by (-3, 4).
        const int dx = truncToInt(fraction * (-m / length) * shape.sineAmount * H / 2);
        const int dy = truncToInt(fraction * (n / length) * shape.sineAmount * H / 2);
        line.to({view.x + j + dx, y0 + j * m / n + dy});
        index = (index + k) % kTable;
    }
}

}  // namespace velmora
