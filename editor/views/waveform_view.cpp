#include "editor/views/waveform_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/base/value_math.h"
#include "editor/toolkit/draw_context.h"

namespace velmora {

namespace {

constexpr int kTable = 4096;
constexpr int kPulse = 1, kSaw = 2, kNoise = 3;

// Whole number nearest to v, halves to even (the default rounding mode).
int nearest(double v) { return int(std::nearbyint(v)); }

// Band-limited pulse train with h harmonics and peak 1: the Dirichlet kernel at half the phase.
double pulseValue(double p, int h, const double* sine) {
    const int j = nearest(p - 0.5) >> 1;
    const double d = sine[j & (kTable - 1)];
    if (std::fabs(d) < 1e-8) return 1.0;
    return (sine[((2 * h + 1) * j) & (kTable - 1)] / d - 1.0) / (2.0 * h);
}

double sawValue(double p, double s, const double* sine) {
    const int j = nearest(p - 0.5) & (kTable - 1);
    return (1.0 - s * s) * sine[j] / (1.0 + s * s - 2.0 * s * sine[(j + 1024) & (kTable - 1)]);
}

// A pseudo-random whole number 0..32767 that goes on from drawing to drawing, so every
// preview of noise looks different.
int nextRandom() {
    thread_local uint32_t state = 0x2545F491u;
    state = state * 1103515245u + 12345u;
    return int((state >> 16) & 0x7FFF);
}

}  // namespace

WaveformShape waveformShape(double width, int viewWidth, double halfRate) {
    const double b = clamp01(width);
    const double inc = double(kTable) / (viewWidth - 2);
    WaveformShape shape;
    // No more harmonics than fit below half the sample rate at the view's phase step:
    // half rate x 4096 / (inc x rate) is (w - 2) / 2 columns per harmonic.
    const int most = std::max(1, (viewWidth - 2) / 2);
    shape.harmonics = std::min(1 + int(std::ceil(66.0 * (1.0 - b) * (1.0 - b))), most);
    shape.saw = (1.0 - b) * (1.0 - b) * std::max(0.0, 1.0 - 48.0 * inc / halfRate);
    shape.hold = 166.6 * b;
    return shape;
}

void drawWaveform(gui::CDrawContext& context, const ViewRect& view, int type, double width, const double* sine,
                  double halfRate) {
    if (type < kPulse || type > kNoise || view.w < 3 || view.h < 1 || !sine) return;
    const WaveformShape shape = waveformShape(width, view.w, halfRate);
    const int yc = view.y + ((view.h - 1) >> 1);
    const int a = (view.h - 1) >> 1;
    const double inc = double(kTable) / (view.w - 2);
    double p = type == kPulse && clamp01(width) == 1.0 ? 1024.0 : 2048.0;
    double counter = 0.0;
    double v = 2048.0;  // outside -1..1: the first noise column takes a new value
    context.moveTo({view.x, yc});
    for (int column = 0; column < view.w - 1; ++column) {
        while (p < 0.0) p += kTable;
        while (p >= kTable) p -= kTable;
        switch (type) {
            case kPulse: v = pulseValue(p, shape.harmonics, sine); break;
            case kSaw: v = sawValue(p, shape.saw, sine); break;
            default:
                if (v >= -1.0 && v <= 1.0 && counter < 0.0) {
                    counter += 1.0;
                } else {
                    counter = -shape.hold;
                    v = 2.0 * nextRandom() / 32767.0 - 1.0;
                }
                break;
        }
        p += inc;
        context.lineTo({view.x + column + 1, view.clampY(yc + truncToInt(a * v))});
    }
    context.lineTo({view.x + view.w - 1, yc});
}

}  // namespace velmora
