// The editor's zoom: how many device pixels one frame pixel covers, in percent (100, 150, 200).
// Views, hit tests and drags keep working in frame pixels; drawing maps them to device pixels,
// where a frame pixel x begins at floor(x * percent / 100), so neighbouring rectangles stay
// neighbours at every factor.
#pragma once

#include "editor/toolkit/geometry.h"

namespace gui {

struct Scale {
    int percent = 100;

    static constexpr int kSteps[] = {100, 150, 200};
    // The supported step nearest to a factor (1.25 gives 150 %, anything below 1 gives 100 %).
    static constexpr Scale nearest(double factor) {
        Scale best{kSteps[0]};
        for (int step : kSteps)
            if (factor * 100.0 >= step - 25.0) best.percent = step;
        return best;
    }
    // A whole percent that is one of the steps, else 100 %.
    static constexpr Scale fromPercent(int percent) {
        for (int step : kSteps)
            if (percent == step) return {step};
        return {};
    }

    constexpr bool identity() const { return percent == 100; }
    // Where frame coordinate v begins in device pixels.
    constexpr int px(int v) const { return floorDiv(v * percent, 100); }
    constexpr CPoint px(CPoint p) const { return {px(p.x), px(p.y)}; }
    constexpr CRect px(const CRect& r) const { return {px(r.left), px(r.top), px(r.right), px(r.bottom)}; }
    // The frame coordinate whose device pixels hold device pixel d.
    constexpr int frame(int d) const { return -floorDiv(-(d + 1) * 100, percent) - 1; }
    constexpr CPoint frame(CPoint p) const { return {frame(p.x), frame(p.y)}; }
    // The frame length whose device length is d (the inverse of px for lengths from 0).
    constexpr int length(int d) const { return -floorDiv(-d * 100, percent); }
    // The width of a line drawn one frame pixel wide: one device pixel up to 150 %, two at 200 %.
    constexpr int stroke() const { return percent >= 200 ? 2 : 1; }
    // A size in pixels (a font's em) at the factor, rounded.
    constexpr int size(int v) const { return (v * percent + 50) / 100; }

    friend constexpr bool operator==(Scale, Scale) = default;

private:
    static constexpr int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

}  // namespace gui
