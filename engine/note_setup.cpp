// What a new voice gets in each row: key range, pitch and glide, then one control update.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/params/catalogue/global_catalogue.h"
#include "engine/engine.h"
#include "engine/setups.h"
#include "performance/held_rates.h"

namespace velmora {

namespace {
constexpr double kGlideSamplesAtFull = 43956.0;
}

// Key range, the note's increment after transposition, and glide from the last note.
void Engine::rowNoteOn(Voice& v, int r) {
    const SignalModule& s = *m_.signal[r];
    RowRecord& rec = v.rows[r];
    const int n = v.note;
    rec.rowActive = (s.keyRangeLower <= n && n <= s.keyRangeUpper) ? 1.0 : 0.0;
    const int index = std::clamp(n + s.transposeNote - 60, 0, 127);
    const double target = notes_.increment[index];
    const double g = clamp01(m_.global->values[globallocal::kGlide]);
    const double steps = g > 0 ? std::floor(g * kGlideSamplesAtFull) : 0.0;
    // Before any block has rendered there is no previous note: the glide starts on the target.
    const double from = haveLastIncrement_ ? lastIncrement_ : target;
    if (g > 0 && voices_.count >= 2 && steps >= 1) {
        rec.baseIncrement = from;
        rec.glideLeft = steps;
        rec.glideStep = (target - from) / steps;
    } else {
        rec.baseIncrement = target;
        rec.glideLeft = 0;
        rec.glideStep = 0;
    }
    rec.phase = 0;
    rec.noiseHold = 0;
    rec.noiseSeed = 0x9E3779B9u * (++noteCounter_) + uint32_t(r) * 0x85EBCA6Bu;
}

// The control update of a new voice in one row, as a tick would run it: modulation totals
// from the voice's key values, generator and filter set-ups, envelope at the start of attack.
void Engine::controlUpdate(Voice& v, int r) {
    RowRecord& rec = v.rows[r];
    forgetSetups(rec, *m_.signal[r], *m_.filter[r], *m_.pan[r]);
    sources_[kSrcKeyVelocity] = v.keyVelocity;
    sources_[kSrcKeyPitch] = v.keyPitch;
    ModulationTotals totals;
    evaluateModulation(*m_.modulation[r], r, sources_, totals);
    generatorSetup(rec, *m_.signal[r], m_.signal[r]->signalType, totals.totals, *m_.timing, samples_[r].bits);
    filterSetup(rec, *m_.filter[r], totals.totals, m_.sineTable);
    panSetup(rec, *m_.pan[r], totals.totals);
    memcpy(rec.blockTotals, totals.blockTotals, sizeof rec.blockTotals);
    // Held from the start, so that a word of another row that runs first steps this envelope
    // at the voice's own times too: the modulation as the row's first word will see it, with
    // this voice's envelopes at 0.
    double own[kModSources];
    memcpy(own, sources_, sizeof own);
    for (int i = 0; i < 3; ++i) own[kSrcEnvRow1 + i] = 0.0;
    ModulationTotals first;
    evaluateModulation(*m_.modulation[r], r, own, first);
    holdModulatedRates(rec, *m_.envelope[r], first);
    rec.amplitude = rec.volume;
    rec.envLevel = 0;
    rec.envStage = 0;
    rec.x1 = rec.x2 = rec.y1 = rec.y2 = 0;
    rec.inputPeak = 0;
    rec.heldGain = 0;
    rec.recentSize = 0;
    rec.growthSteps = 0;
}

}  // namespace velmora
