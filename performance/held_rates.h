// A voice's modulated envelope times ("env att", "env rel" fed by sources other than
// envelopes): computed by the row's own word from its modulation totals and kept with the
// voice's row record, so that every word that steps that row's envelope (its own, or another
// row's that uses it as a source) steps it at the same rate until the row's next word.
#pragma once

#include "core/params/modules/envelope_module.h"
#include "core/base/value_math.h"
#include "performance/envelope.h"
#include "performance/modulation_matrix.h"
#include "performance/voice.h"

namespace velmora {

// Computes row's held rates from its totals; a total of 0 leaves the module's own rate.
inline void holdModulatedRates(RowRecord& rec, const EnvelopeModule& env, const ModulationTotals& t) {
    rec.attackHeld = t.timeDestinationUsed && t.totals[kDstEnvAttack] != 0;
    rec.releaseHeld = t.timeDestinationUsed && t.totals[kDstEnvRelease] != 0;
    if (rec.attackHeld)
        rec.heldAttack = env.rate(1.0, 1.0 - clamp01(clamp01(env.values[0]) + t.totals[kDstEnvAttack]));
    if (rec.releaseHeld)
        rec.heldRelease = env.rate(env.sustainLevel, clamp01(clamp01(env.values[2]) + t.totals[kDstEnvRelease]));
}

// The rates a word steps one row's envelope with: the module's (`own`, as EnvelopeRates::of
// reads them), with the voice's held ones.
inline EnvelopeRates ratesFor(const RowRecord& rec, const EnvelopeRates& own) {
    EnvelopeRates r = own;
    if (rec.attackHeld) r.attack = rec.heldAttack;
    if (rec.releaseHeld) r.release = rec.heldRelease;
    return r;
}

}  // namespace velmora
