// One envelope step per control tick: attack, decay, sustain with a sine swing, release.
#pragma once

#include "core/params/modules/envelope_module.h"

namespace velmora {

// The rates one voice's envelope runs with during a word.
struct EnvelopeRates {
    double attack, decay, release, sineRate, sineAmount, sustain;

    static EnvelopeRates of(const EnvelopeModule& m) {
        return {m.attackRate, m.decayRate, m.releaseRate, m.sineRate, m.sineAmount, m.sustainLevel};
    }
};

namespace envelope_detail {
constexpr int kTable = 4096;
inline int tableIndex(double phase) {
    int i = int(phase * kTable);
    return i < 0 ? 0 : (i >= kTable ? kTable - 1 : i);
}
inline double advancePhase(double p, double rate) {
    p += rate;
    if (p >= 1.0) p -= (p >= 2.0) ? double(int(p)) : 1.0;
    return p;
}
}  // namespace envelope_detail

// Advances level and stage by one tick; true while the envelope runs.
[[gnu::always_inline]] inline bool stepEnvelope(double& level, double& stage, const EnvelopeRates& r, const double* sine) {
    using namespace envelope_detail;
    // The sustain, where a held note spends its ticks, first: stage - 2 is the phase the
    // dispatch below finds for it.
    if (stage >= 2.0 && stage < 3.0) [[likely]] {
        const double q = advancePhase(stage - 2.0, r.sineRate);
        stage = 2.0 + q;
        level = r.sustain + sine[tableIndex(q)] * r.sineAmount;
        return true;
    }
    const int n = stage >= 4.0 ? 4 : (stage >= 0.0 ? int(stage) : 0);
    const double p = stage - n;
    switch (n) {
        case 0:
            level += r.attack;
            if (level >= 1.0) {
                level = 1.0;
                stage += 1.0;
            }
            return true;
        case 1:
            level -= r.decay;
            if (level <= r.sustain) {
                level = r.sustain;
                stage += 1.0;  // the sine phase starts at 0
            }
            return true;
        case 2: {
            const double q = advancePhase(p, r.sineRate);
            stage = 2.0 + q;
            level = r.sustain + sine[tableIndex(q)] * r.sineAmount;
            return true;
        }
        case 3: {
            const double w0 = sine[tableIndex(p)] * r.sineAmount;
            const double q = advancePhase(p, r.sineRate);
            stage = 3.0 + q;
            const double w1 = sine[tableIndex(q)] * r.sineAmount;
            level = level - w0 - r.release + w1;
            if (r.release <= 0.0 || level <= 0.0) {
                level = 0.0;
                stage += 1.0;
                return false;
            }
            return true;
        }
        default: return false;
    }
}

// A release from attack or decay starts at the level reached, with sine phase 0; one from
// sustain keeps its sine phase.
inline void startRelease(double& stage) { stage = stage <= 2.0 ? 3.0 : stage + 1.0; }

}  // namespace velmora
