/*
 * Plays its own copies of the engine's voices sample by sample, while parameters, routing and
 * timing are read from the synth. takeVoices comes first, once the notes are delivered and before
 * the engine renders them, or the two start from different states; later note-offs must go to
 * both. Within a block a voice runs its routing words in order, and they pass signals on through
 * the scratch buffers chain_ and mod_. sources_ is shared by the voices, so its per-voice entries
 * are rewritten before use.
 */
#include "bench/generic_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/base/value_math.h"
#include "engine/denormals.h"
#include "engine/setups.h"
#include "engine/word_state.h"
#include "performance/envelope.h"
#include "performance/held_rates.h"

namespace velmora::bench {

namespace {

// Must stay a power of two, since table positions are wrapped with kCycle - 1 as a mask.
constexpr int kCycle = 4096;
// At full volume nine voices of level 1 add up to 1.
constexpr double kOutputScale = 1.0 / 9.0;
constexpr int kNoSampleBits = SampleView{}.bits;  // the bit depth the set-ups see with no sample loaded

}  // namespace

// One routing word of one voice while it renders: where it writes, the envelopes of the three
// rows, the modulation totals, and a working copy of the row's generator, filter and output.
struct GenericRenderer::Word {
    Voice* v;
    int row;
    uint32_t word;
    float* left;
    float* right;
    double outputGain;

    // All three rows are held, as the envelope of one row can modulate another. The word steps
    // these copies and leaves the voice's own values alone.
    double level[3], stage[3];
    EnvelopeRates rates[3];
    ModulationTotals totals;

    int generator;  // the signal type; "off" when the note lies outside the row's key range
    GeneratorState g;
    double shape;
    FilterState f;
    FilterCoefficients c;
    double leftGain, rightGain;
};

GenericRenderer::GenericRenderer(SynthEffect& synth) : synth_(synth) {}

void GenericRenderer::takeVoices() {
    voices_ = synth_.engine().voices();
    takeSources();
}

// A snapshot, taken only along with the voices. Velocity, key pitch and the three envelope entries
// are overwritten during rendering.
void GenericRenderer::takeSources() {
    const Engine& e = synth_.engine();
    for (int i = 0; i < kModSources; ++i) sources_[i] = e.source(i);
}

// Ends the first voice that answers to the note and no other. A negative offset counts as frame 0.
void GenericRenderer::noteOff(int note, int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        if (!v.endsOnNoteOff(note)) continue;
        v.beginEnding(std::max(offset, 0));
        return;
    }
}

void GenericRenderer::render(float* left, float* right, int frames) {
    if (frames <= 0) return;
    // The guard must outlive the voice loop, so it is declared at function level and released when
    // render returns.
    std::optional<DenormalGuard> guard;
    if (flush_) guard.emplace();

    // The buffers only grow; a shorter block uses the front of them.
    if (int(chain_.size()) < frames) {
        chain_.assign(size_t(frames), 0.0);
        mod_.assign(size_t(frames), 0.0);
    }
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    if (voices_.count > 0) {
        routing_ = synth_.routing();
        const double outputGain = clamp01(synth_.global().volume) * kOutputScale;
        for (int i = 0; i < voices_.count; ++i) renderVoice(voices_.voices[i], frames, left, right, outputGain);
        voices_.removeFinished();
    }
}

void GenericRenderer::renderVoice(Voice& v, int frames, float* left, float* right, double outputGain) {
    sources_[kSrcKeyVelocity] = v.keyVelocity;
    sources_[kSrcKeyPitch] = v.keyPitch;
    // A new voice leaves the frames before its start untouched. A start past the block is moved to
    // its last frame: 300 in a block of 256 becomes 255.
    const int begin = v.isNew() ? std::clamp(v.startOffset, 0, frames - 1) : 0;
    if (v.isEnding() && v.endOffset >= frames) v.endOffset = frames - 1;
    // A chain input that no word of this voice fed in this block hears silence.
    for (int k = 0; k < routing_.count; ++k)
        if (routing_.words[k] & route::kChainInput) {
            std::fill(chain_.begin() + begin, chain_.begin() + frames, 0.0);
            break;
        }

    double envLevel[3] = {}, envStage[3] = {};
    bool advanced[3] = {false, false, false};
    bool running = false;
    // The words of a voice run one after another over the same frames, so they must start from the
    // same counter. Otherwise the second would go on from where the first ended, and the rows
    // would tick at different frames.
    const int c0 = v.tickCounter;
    for (int k = 0; k < routing_.count; ++k) {
        const uint32_t word = routing_.words[k];
        v.tickCounter = c0;
        // The envelope arrays have three entries, so words of higher rows are passed over.
        if (route::rowOf(word) > 2) continue;
        Word w{};
        w.v = &v;
        w.row = route::rowOf(word);
        w.word = word;
        w.left = left;
        w.right = right;
        w.outputGain = outputGain;
        runWord(w, begin, frames);
        // Results are collected here and stored after the last word. Storing them at once would
        // make the next word step an envelope already advanced through this block.
        for (int r = 0; r < 3; ++r) {
            if (!w.totals.envelopeNeeded[r]) continue;
            envLevel[r] = w.level[r];
            envStage[r] = w.stage[r];
            advanced[r] = true;
            if (w.stage[r] < 4.0) running = true;
        }
    }
    for (int r = 0; r < 3; ++r)
        if (advanced[r]) {
            v.rows[r].envLevel = envLevel[r];
            v.rows[r].envStage = envStage[r];
        }
    // The voice lives while an envelope that some word needed is below stage 4. If no word ran, it
    // ends too.
    if (!running) {
        v.state = kVoiceFinished;
        return;
    }
    v.state &= ~kVoiceNew;
    // endOffset counts frames of this block and means nothing in the next, so from there on the
    // release starts at the first chance.
    if (v.isEnding()) v.releaseAtOnce = true;
}

void GenericRenderer::runWord(Word& w, int begin, int frames) {
    Voice& v = *w.v;
    const int r = w.row;
    RowRecord& rec = v.rows[r];
    const SignalModule& signal = synth_.signal(r);
    const FilterModule& filter = synth_.filter(r);
    const PanModule& pan = synth_.pan(r);
    const EngineTiming& timing = synth_.timing();

    // Begins again from the levels at the start of the block, because the previous word's ticks
    // have left later ones in sources_.
    for (int i = 0; i < 3; ++i) {
        w.level[i] = v.rows[i].envLevel;
        w.stage[i] = v.rows[i].envStage;
        sources_[kSrcEnvRow1 + i] = w.level[i];
    }
    ModulationTotals& t = w.totals;
    evaluateModulation(synth_.modulation(r), r, sources_, t);
    holdModulatedRates(rec, synth_.envelope(r), t);
    for (int i = 0; i < 3; ++i) w.rates[i] = ratesFor(v.rows[i], EnvelopeRates::of(synth_.envelope(i)));

    const bool hasGen = w.word & route::kGenerator, hasFilter = w.word & route::kFilter;
    const bool hasOut = w.word & route::kOutput;
    // The set-ups are skipped while the totals match those of the last run bit for bit. A
    // parameter changed without moving the totals is picked up by the next tick through its change
    // count.
    if (memcmp(rec.blockTotals, t.blockTotals, sizeof rec.blockTotals) != 0) {
        memcpy(rec.blockTotals, t.blockTotals, sizeof rec.blockTotals);
        if (hasGen) generatorSetup(rec, signal, signal.signalType, t.totals, timing, kNoSampleBits);
        if (hasFilter) filterSetup(rec, filter, t.totals, synth_.sineTable);
        if (hasOut) panSetup(rec, pan, t.totals);
    }

    // An "off" generator gives 0, but the word still runs, so under kMixSig the modulator's signal
    // passes through.
    w.generator = kSignalOff;
    if (hasGen) {
        if (rec.rowActive != 0.0) w.generator = signal.signalType;
        w.g = rec.generator();
        w.shape = rec.shapeValue;
    }
    if (hasFilter) {
        w.f = rec.filterState();
        w.c = rec.coefficients();
    }
    if (hasOut) {
        w.leftGain = w.outputGain * rec.leftGain;
        w.rightGain = w.outputGain * rec.rightGain;
    }

    const double* sine = synth_.sineTable;
    double* chain = chain_.data();
    double* mod = mod_.data();
    const int tickLength = timing.tickLength;
    int counter = v.tickCounter;
    for (int j = begin; j < frames; ++j) {
        // The tick comes before the sample, which already hears the new values. The counter
        // restarts at 0 and must reach tickLength again, so ticks lie tickLength + 1 frames apart:
        // with 3, frames 0, 4 and 8.
        if (counter >= tickLength) {
            counter = 0;
            tick(w, j);
        } else {
            ++counter;
        }

        const uint32_t stageBits = w.word & route::kStageMask;
        const uint32_t mix = w.word & route::kMixMask;
        double s = 0.0;
        if (stageBits & route::kGenerator) {
            const double m = mix != route::kMixNone ? mod[j] : 0.0;
            double o = 0.0;
            switch (w.generator) {
                case kSignalPulse:
                case kSignalSaw: {
                    // Phase into 0..4096, then read at the phase before this sample's advance.
                    if (!std::isfinite(w.g.phase)) w.g.phase = 0;
                    while (w.g.phase < 0) w.g.phase += kCycle;
                    while (w.g.phase >= kCycle) w.g.phase -= kCycle;
                    const int i = int(w.g.phase);
                    if (w.g.glideLeft > 0) {
                        w.g.baseIncrement += w.g.glideStep;
                        w.g.glideLeft -= 1;
                    }
                    // Replaces the set-up's ratio sample by sample. A modulator of 0.02 gives 2,
                    // an octave up; -0.04 gives -1 and runs the phase backwards, which is why the
                    // wrap above also handles negative phases.
                    if (mix == route::kMixFreq) w.g.pitchRatio = 1 + 50 * m;
                    w.g.phase += w.g.baseIncrement * w.g.pitchRatio;
                    const double sh = w.shape;
                    if (w.generator == kSignalSaw) {
                        // A quarter cycle ahead in the sine table is the cosine. The quotient sums
                        // sines whose strength falls by the factor sh from one harmonic to the
                        // next, so sh = 0 leaves a plain sine; with 0.5 at i = 1024 it is 0.75 /
                        // 1.25 = 0.6.
                        const double sn = sine[i], cs = sine[(i + 1024) & (kCycle - 1)];
                        o = (1 - sh * sh) * sn / (1 + sh * sh - 2 * sh * cs);
                    } else if (sh != 0) {
                        // Half the phase, since the closed form for a sum of equal cosines divides
                        // two sines of half angles. Where the divisor vanishes the sum's limit, 1,
                        // is used. With sh = 3 and h = 1000, k is 7000 wrapped to 2904; the
                        // product needs 64 bits when there are many harmonics.
                        const int h = i >> 1;
                        const double d = sine[h];
                        if (-1e-8 < d && d < 1e-8) {
                            o = 1.0;
                        } else {
                            const int harmonics = (sh >= 0 && sh < 1e6) ? int(sh) : 0;
                            const int k = int((int64_t(2 * harmonics + 1) * h) & (kCycle - 1));
                            o = (sine[k] / d - 1) / (2 * sh);
                        }
                    }
                    break;
                }
                case kSignalNoise:
                    // Holds a random value while noiseHold climbs to 0. A shape of 0.1 starts it
                    // at -16.66, so a value lasts 18 samples; a shape of 0 draws a new one per
                    // sample. A phase outside -1 to 1 cannot be a noise value and forces a draw.
                    if (w.g.phase < -1 || w.g.phase > 1 || w.g.noiseHold >= 0) {
                        w.g.noiseHold = -166.6 * w.shape;
                        w.g.phase = kernel::nextRandom(w.g.noiseSeed) * (2.0 / 32767) - 1;
                    } else {
                        w.g.noiseHold += 1;
                    }
                    o = w.g.phase;
                    break;
                default: break;  // "off", a note outside the key range, a sample
            }
            // A modulator at 0 leaves the signal unchanged in both mixes; at -1 the ring mix
            // silences it. Frequency modulation has already acted on the phase.
            switch (mix) {
                case route::kMixSig: s = o * w.g.amplitude + m; break;
                case route::kMixRing: s = o * (1 + m) * w.g.amplitude; break;
                default: s = o * w.g.amplitude; break;
            }
            if (!(stageBits & route::kFilter)) {
                mod[j] = s;  // a modulator hands its signal to the row above
                continue;
            }
        }
        if (stageBits & route::kFilter) {
            double x = s;
            if (stageBits & route::kChainInput) x += chain[j];
            double y = x;
            if (filter.filterType >= kFilterLowPass && filter.filterType <= kFilterBandPass) {
                // The order of the terms is part of the result, as regrouping them could change
                // the last bits. The history moves oldest first, and a NaN is cleared before it
                // can enter the history and stay there.
                y = w.c.b0 * x + w.c.b1 * w.f.x1 + w.c.b2 * w.f.x2 - w.c.a1 * w.f.y1 - w.c.a2 * w.f.y2;
                if (std::isnan(y)) y = 0.0;
                w.f.x2 = w.f.x1;
                w.f.x1 = x;
                w.f.y2 = w.f.y1;
                w.f.y1 = y;
            }
            const double z = y * w.c.postVolume;
            // An output word adds to what other voices and rows have written, rounding to float
            // before the addition. Without an output the result replaces the chain sample, for a
            // later word to take as input.
            if (stageBits & route::kOutput) {
                w.left[j] += float(z * w.leftGain);
                w.right[j] += float(z * w.rightGain);
            } else {
                chain[j] = z;
            }
        }
    }
    v.tickCounter = counter;

    // The working copies go back to the record so that phase, glide and filter history continue in
    // the next block.
    if (hasGen) rec.generator() = w.g;
    if (hasFilter) {
        rec.filterState() = w.f;
        rec.postVolume = w.c.postVolume;
    }
}

// A control tick at frame j: envelopes, modulation refresh, the set-ups whose inputs moved,
// and the amplitude.
void GenericRenderer::tick(Word& w, int j) {
    Voice& v = *w.v;
    const int r = w.row;
    RowRecord& rec = v.rows[r];
    ModulationTotals& t = w.totals;
    int mask = 0;
    for (int rr = 2; rr >= 0; --rr) {
        if (!t.envelopeNeeded[rr]) continue;
        if (!stepEnvelope(w.level[rr], w.stage[rr], w.rates[rr], synth_.sineTable)) continue;
        sources_[kSrcEnvRow1 + rr] = w.level[rr];
        mask |= t.envelopeGroups[rr];
        // A release can begin only at a tick: with ticks at frames 96 and 112, an end at 100 takes
        // effect at 112. Stages from 3 up are not restarted.
        if (v.isEnding() && w.stage[rr] < 3.0 && (v.releaseAtOnce || v.endOffset <= j)) startRelease(w.stage[rr]);
    }
    // Must come before the set-ups, which read these totals.
    if (mask) refreshModulation(sources_, t);

    if (w.word & route::kGenerator) {
        const SignalModule& s = synth_.signal(r);
        if ((mask & kGroupSignal) || s.changeCount() != rec.signalSeen) {
            // The glide has moved the working increment, so the record receives it before the
            // set-up. Only pitch ratio and shape are taken back; the phase and the glide run on
            // undisturbed.
            rec.baseIncrement = w.g.baseIncrement;
            generatorSetup(rec, s, s.signalType, t.totals, synth_.timing(), kNoSampleBits);
            w.g.pitchRatio = rec.pitchRatio;
            w.shape = rec.shapeValue;
        }
        const double env = w.level[r];
        // The envelope acts squared, so a level of 0.5 gives a quarter of the volume. In the other
        // mix modes this amplitude is the volume alone.
        w.g.amplitude = (s.mixMode == kMixNone || s.mixMode == kMixSig) ? env * env * rec.volume : rec.volume;
    }
    if (w.word & route::kFilter) {
        const FilterModule& f = synth_.filter(r);
        if ((mask & kGroupFilter) || f.changeCount() != rec.filterSeen) {
            filterSetup(rec, f, t.totals, synth_.sineTable);
            w.c = rec.coefficients();
        }
    }
    if (w.word & route::kOutput) {
        const PanModule& p = synth_.pan(r);
        // Runs when a modulation source moved or the parameters changed since the last set-up. The
        // gains are then rebuilt, because they include the output gain.
        if ((mask & kGroupPan) || p.changeCount() != rec.panSeen) {
            panSetup(rec, p, t.totals);
            w.leftGain = w.outputGain * rec.leftGain;
            w.rightGain = w.outputGain * rec.rightGain;
        }
    }
}

}  // namespace velmora::bench
