#include "core/params/modules/envelope_module.h"

#include <cmath>

#include "core/params/catalogue/row_catalogue.h"
#include "core/base/value_math.h"

namespace velmora {

namespace {
constexpr int kAttack = 0, kDecay = 1, kRelease = 2, kSustain = 3, kSineTime = 4, kSineAmount = 5, kSync = 6;
// Repaint results: the attack view, the decay view, the release view, and decay plus release.
constexpr int32_t kRepaintAttack = repaintResult({7}), kRepaintDecay = repaintResult({8}),
                  kRepaintRelease = repaintResult({9}), kRepaintDecayRelease = repaintResult({8, 9});
}  // namespace

void EnvelopeModule::initRow() {
    for (int local = 0; local < kEnvelopeCount; ++local)
        fillRowDescriptor(descs[local], kEnvelopeFirst + local, row);
}

// syncTime: k = trunc(26 t) picks one of 27 divisions; groups of three share a power of two
// (stepping by 2^3) and are dotted (1.5), straight (1) or triplet (2/3).
double EnvelopeModule::syncTime(double t) const {
    int k = truncToInt(26 * t);
    if (k < 0) k = 0;
    if (k > 26) k = 26;
    int m = k % 3;
    static constexpr double kFactor[3] = {1.5, 1.0, 2.0 / 3.0};
    double tempo = timing_ && timing_->hostTempo > 0 ? timing_->hostTempo : 60.0;
    return std::ldexp(1.0, k - m - 12) * (60.0 / tempo) * kFactor[m];
}

// A full span takes (3 v^2 + 0.01) seconds' worth of ticks.
double EnvelopeModule::rate(double span, double t) const {
    double v = synchronized() ? syncTime(t) : t;
    double sampleRate = timing_ ? timing_->sampleRate : 44100.0;
    int tickLength = timing_ ? timing_->tickLength : 13;
    return span / ((v * v + 1.0 / 300.0) * sampleRate * 3.0) * tickLength;
}

int32_t EnvelopeModule::onChange(int local) {
    // Each value is read within its parameter's range, 0 to 1, whatever a host stored.
    const double a = clamp01(values[kAttack]), d = clamp01(values[kDecay]), r = clamp01(values[kRelease]);
    const double s = clamp01(values[kSustain]), st = clamp01(values[kSineTime]), sa = clamp01(values[kSineAmount]);
    auto sustainFromValue = [&] { sustainLevel = std::sqrt(s); };
    switch (local) {
        case kAttack: attackRate = rate(1.0, 1 - a); return kRepaintAttack;
        case kDecay: decayRate = rate(1 - sustainLevel, d); return kRepaintDecay;
        case kRelease: releaseRate = rate(sustainLevel, r); return kRepaintRelease;
        case kSustain:
            sustainFromValue();
            decayRate = rate(1 - sustainLevel, d);
            releaseRate = rate(sustainLevel, r);
            return kRepaintDecayRelease;
        case kSineTime: sineRate = rate(1.0, 1 - st); return kRepaintDecayRelease;
        case kSineAmount: sineAmount = sa * 0.5; return kRepaintDecayRelease;
        case kSync:
            sustainFromValue();
            attackRate = rate(1.0, 1 - a);
            decayRate = rate(1 - sustainLevel, d);
            releaseRate = rate(sustainLevel, r);
            sineRate = rate(1.0, 1 - st);
            return kRepaintDecayRelease;
        default: return 0;
    }
}

}  // namespace velmora
