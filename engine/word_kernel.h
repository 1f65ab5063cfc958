// The per-sample loops of one routing word. Each combination of generator variant, stage set
// and interaction with the row below gets a loop of its own, chosen once per word, so the inner
// loop holds only table reads, a few multiplications, one division and the filter's NaN test.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "engine/routing.h"
#include "performance/voice.h"
#include "samples/sample_frames.h"

namespace velmora {

enum class Gen : int { Off, Pulse, Saw, Noise, Sample8, Sample16, Sample24 };
enum class Mix : int { None, Sig, Ring, Freq };

// Stage sets that routing words carry (bits 8..11).
namespace stages {
constexpr uint32_t kModulator = route::kGenerator;                                       // 0x200
constexpr uint32_t kChained = route::kGenerator | route::kFilter;                         // 0x300
constexpr uint32_t kOut = route::kGenerator | route::kFilter | route::kOutput;            // 0x700
constexpr uint32_t kChainThrough = kChained | route::kChainInput;                         // 0xB00
constexpr uint32_t kChainOut = kOut | route::kChainInput;                                 // 0xF00
constexpr uint32_t kFilterOnly = route::kFilter | route::kChainInput;                     // 0x900
constexpr uint32_t kFilterOut = route::kFilter | route::kChainInput | route::kOutput;     // 0xD00
}  // namespace stages

// Everything a word's loop reads and writes, loaded at the word's start and stored back at its
// end; ticks refresh the set-up values between runs of the loop.
struct WordState {
    // Buffers, indexed by the frame within the host block.
    float* left;
    float* right;
    double* chain;
    double* mod;
    const double* sine;  // 4096 entries

    // Generator.
    double phase, base, glideLeft, glideStep, amplitude, pitchRatio, noiseHold;
    uint32_t noiseSeed;
    double cycle;      // cycle length: 4096 steps, or the sample's loop end in frames
    bool loop;
    double loopStart;
    double rateFactor;
    const uint8_t* data;
    uint32_t frames;
    double sampleGain;
    // Values derived from the shape value on ticks.
    double shape;
    double sawNumerator, sawDenominator, sawTwoW;
    int pulseHarmonics;
    double pulseTwoW;
    double pulseScale;  // 1 / (2w): the loop's one division is the one by the table value
    int bitShift;

    // Filter and output.
    bool filterOn;
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;
    double inputPeak;
    FilterBound bound;
    double postVolume;
    double leftGain, rightGain;

    void deriveShape() {
        const double w = shape;
        sawNumerator = 1.0 - w * w;
        sawDenominator = 1.0 + w * w;
        sawTwoW = 2.0 * w;
        pulseHarmonics = (w >= 0 && w < 1e6) ? int(w) : 0;
        pulseTwoW = 2.0 * w;
        pulseScale = 1.0 / pulseTwoW;
        bitShift = (w >= 1 && w < 31) ? int(w) : 0;
    }
};

namespace kernel {

constexpr int kCycle = 4096;

// Random integers 0..32767, one sequence per voice and row.
inline int nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) & 0x7FFF);
}

// Brings the phase into 0..cycle; false when a sample without loop has run out.
inline bool wrapPhase(WordState& w) {
    const double L = w.cycle;
    if (!(L > 0)) return false;
    if (!std::isfinite(w.phase)) w.phase = 0;
    if (w.phase < -L) w.phase = std::fmod(w.phase, L);
    while (w.phase < 0) w.phase += L;
    if (w.phase >= L) {
        if (!w.loop) return false;
        w.phase = w.loopStart + w.phase;
        if (w.phase >= 2 * L) w.phase = std::fmod(w.phase, L);
        while (w.phase >= L) w.phase -= L;
    }
    return true;
}

template <Gen G>
inline int32_t readFrame(const WordState& w, uint32_t i) {
    if (i >= w.frames) return 0;  // the partner of the last frame, or a view past the data
    constexpr int32_t kBytes = G == Gen::Sample8 ? 1 : (G == Gen::Sample16 ? 2 : 3);
    return sampleValue(w.data, kBytes, i);
}

// One generator sample o; advances phase and glide. m is the modulation-buffer sample that a
// "freq mod" row below turns into this sample's pitch ratio.
template <Gen G, Mix X>
inline double generate(WordState& w, double m) {
    if constexpr (G == Gen::Off) {
        return 0.0;
    } else if constexpr (G == Gen::Noise) {
        double& v = w.phase;
        if (v < -1 || v > 1 || w.noiseHold >= 0) {
            w.noiseHold = -166.6 * w.shape;
            v = nextRandom(w.noiseSeed) * (2.0 / 32767) - 1;
        } else {
            w.noiseHold += 1;
        }
        return v;
    } else {
        if (!(w.phase >= 0 && w.phase < w.cycle) && !wrapPhase(w)) return 0.0;
        const double ph = w.phase;
        const int i = int(ph);
        if (w.glideLeft > 0) {
            w.base += w.glideStep;
            w.glideLeft -= 1;
        }
        if constexpr (X == Mix::Freq) w.pitchRatio = 1 + 50 * m;
        w.phase += w.rateFactor * w.base * w.pitchRatio;

        if constexpr (G == Gen::Saw) {
            const double s = w.sine[i], c = w.sine[(i + 1024) & (kCycle - 1)];
            return w.sawNumerator * s / (w.sawDenominator - w.sawTwoW * c);
        } else if constexpr (G == Gen::Pulse) {
            if (w.pulseTwoW == 0) return 0.0;  // no harmonic fits below Nyquist
            const int h = i >> 1;
            const double d = w.sine[h];
            if (-1e-8 < d && d < 1e-8) return 1.0;
            const int k = int((int64_t(2 * w.pulseHarmonics + 1) * h) & (kCycle - 1));
            return (w.sine[k] / d - 1) * w.pulseScale;
        } else {
            const double frac = ph - i;
            const int32_t s0 = reduceSampleBits(readFrame<G>(w, uint32_t(i)), w.bitShift);
            const int32_t s1 = reduceSampleBits(readFrame<G>(w, uint32_t(i) + 1), w.bitShift);
            return ((1 - frac) * s0 + frac * s1) * w.sampleGain;
        }
    }
}

template <Mix X, typename T>
inline T interact(T o, T a, T m) {
    if constexpr (X == Mix::Sig) return o * a + m;
    else if constexpr (X == Mix::Ring) return o * (1 + m) * a;
    else return o * a;
}

inline double biquad(WordState& w, double x) {
    double y = w.b0 * x + w.b1 * w.x1 + w.b2 * w.x2 - w.a1 * w.y1 - w.a2 * w.y2;
    if (y != y) y = 0.0;
    const double size = std::fabs(x);
    w.inputPeak = w.inputPeak < size ? size : w.inputPeak;
    w.x2 = w.x1;
    w.x1 = x;
    w.y2 = w.y1;
    w.y1 = y;
    return y;
}

// The quadratic form of a filter state under the word's feedback coefficients.
inline double stateForm(const WordState& w) { return w.y1 * w.y1 + w.a1 * w.y1 * w.y2 + w.a2 * w.y2 * w.y2; }

// The square of what a resonant filter's state rings on to under the word's coefficients
// (negative when the poles are real).
inline double ringingSquared(const WordState& w) {
    if (!w.bound.complex) return -1.0;
    return stateForm(w) * w.bound.ringing * w.bound.ringing;
}

// How much louder a change of coefficients may make a state ring before it counts as made by
// the change rather than by the input; a corner swept at the speed of a fast envelope stays
// well below it.
constexpr double kRingingGrowth = 2.0;

// Coefficients that change while a resonance rings can make the same state ring far louder,
// and changes that follow can lift it further, without end. A state that a change made ring
// louder by more than kRingingGrowth, or that lies outside the bound of its coefficients, or
// that is not finite, starts again from silence; a filter that keeps its coefficients, or
// moves them smoothly, never gets there. before: ringingSquared under the coefficients that
// the state came from (negative for none).
inline void guardFilterState(WordState& w, double before) {
    const FilterBound& f = w.bound;
    const double x = w.inputPeak;
    bool inside;
    if (f.complex) {
        const double q = stateForm(w);
        const double limit = x * f.limit1;
        inside = q <= limit * limit;
        const double after = q * f.ringing * f.ringing;
        if (before >= 0.0 && !(after <= before * (kRingingGrowth * kRingingGrowth))) inside = false;
    } else {
        inside = std::fabs(w.y1 - f.p2 * w.y2) <= x * f.limit1 && std::fabs(w.y1 - f.p1 * w.y2) <= x * f.limit2;
    }
    if (inside) return;
    w.x1 = w.x2 = w.y1 = w.y2 = 0.0;
}

// The set-ups a control tick ran, besides the amplitude that every tick sets.
enum TickResult : int { kNewGenerator = 1, kNewFilter = 2, kNewPan = 4 };

// The word's set-up values that a control tick changed.
inline void takeTickResults(WordState& s, const WordState& w, int changed) {
    s.amplitude = w.amplitude;
    if (changed & kNewGenerator) {
        s.pitchRatio = w.pitchRatio;
        s.shape = w.shape;
        s.sawNumerator = w.sawNumerator, s.sawDenominator = w.sawDenominator, s.sawTwoW = w.sawTwoW;
        s.pulseHarmonics = w.pulseHarmonics, s.pulseTwoW = w.pulseTwoW, s.pulseScale = w.pulseScale;
        s.bitShift = w.bitShift;
    }
    if (changed & kNewFilter) {
        s.b0 = w.b0, s.b1 = w.b1, s.b2 = w.b2, s.a1 = w.a1, s.a2 = w.a2;
        s.bound = w.bound;
        s.postVolume = w.postVolume;
    }
    if (changed & kNewPan) s.leftGain = w.leftGain, s.rightGain = w.rightGain;
}

// Runs a control tick at a frame; returns the TickResult bits of the set-ups it ran.
using TickFn = int (*)(void* context, int frame);

// One frame of one word: the generator, the interaction, the filter and where the result goes.
template <Gen G, uint32_t S, Mix X>
inline void frame(WordState& s, int j) {
    constexpr bool kGen = (S & route::kGenerator) != 0;
    constexpr bool kFilter = (S & route::kFilter) != 0;
    constexpr bool kChainIn = (S & route::kChainInput) != 0;
    constexpr bool kOutput = (S & route::kOutput) != 0;
    double v = 0.0;
    if constexpr (kGen) {
        const double m = (X != Mix::None) ? s.mod[j] : 0.0;
        const double o = generate<G, X>(s, m);
        v = interact<X>(o, s.amplitude, m);
        if constexpr (!kFilter) {
            s.mod[j] = v;  // a modulator passes its signal up to the row above
            return;
        }
    }
    if constexpr (kFilter) {
        double x = v;
        if constexpr (kChainIn) x += s.chain[j];
        const double y = s.filterOn ? biquad(s, x) : x;
        const double z = y * s.postVolume;
        if constexpr (kOutput) {
            s.left[j] += float(z * s.leftGain);
            s.right[j] += float(z * s.rightGain);
        } else {
            s.chain[j] = z;
        }
    }
}

// The control tick test of one frame: a tick falls when the counter has reached the tick
// length, so ticks are tick length + 1 samples apart; the tick refreshes w's set-up values,
// which the private copy s then takes, and new filter coefficients meet the state's guard.
// Returns the frames from j on that run without a test; newFilter tells whether the tick gave
// the filter new coefficients.
[[gnu::always_inline]] inline int tickTest(WordState& w, WordState& s, int j, int& counter, int tickLength, TickFn tick,
                                           void* context, bool& newFilter) {
    newFilter = false;
    if (counter >= tickLength) {
        counter = 0;
        w.base = s.base;
        const int changed = tick(context, j);
        newFilter = (changed & kNewFilter) != 0 && s.filterOn;
        const double before = newFilter ? ringingSquared(s) : -1.0;
        takeTickResults(s, w, changed);
        if (newFilter) guardFilterState(s, before);
    } else {
        ++counter;
    }
    return 1 + (tickLength - counter);
}

// Frames [begin, end) of one word. The loop works on a private copy of the state, which
// stores into the buffers cannot alias, so the hot values stay in registers.
template <Gen G, uint32_t S, Mix X>
void run(WordState& w, int begin, int end, int& counter, int tickLength, TickFn tick, void* context) {
    WordState s = w;
    for (int j = begin; j < end;) {
        bool newFilter;
        int n = tickTest(w, s, j, counter, tickLength, tick, context, newFilter);
        if (n > end - j) n = end - j;
        counter += n - 1;
        for (const int stop = j + n; j < stop; ++j) frame<G, S, X>(s, j);
    }
    w = s;
}

// Two voices' filter, volume and gains side by side, one voice in each lane of a vector of two
// doubles. Each lane's operations are those of biquad() in the same order, so each lane
// computes exactly what the voice computes alone.
using Double2 = double __attribute__((vector_size(16)));
using Mask2 = long long __attribute__((vector_size(16)));

struct PairFilter {
    Double2 b0, b1, b2, a1, a2, x1, x2, y1, y2, inputPeak, postVolume, leftGain, rightGain;

    void takeSetups(const WordState& a, const WordState& b) {
        b0 = Double2{a.b0, b.b0}, b1 = Double2{a.b1, b.b1}, b2 = Double2{a.b2, b.b2};
        a1 = Double2{a.a1, b.a1}, a2 = Double2{a.a2, b.a2};
        postVolume = Double2{a.postVolume, b.postVolume};
        leftGain = Double2{a.leftGain, b.leftGain}, rightGain = Double2{a.rightGain, b.rightGain};
    }
    void takeHistory(const WordState& a, const WordState& b) {
        x1 = Double2{a.x1, b.x1}, x2 = Double2{a.x2, b.x2}, y1 = Double2{a.y1, b.y1}, y2 = Double2{a.y2, b.y2};
        inputPeak = Double2{a.inputPeak, b.inputPeak};
    }
    void giveHistory(WordState& a, WordState& b) const {
        a.x1 = x1[0], a.x2 = x2[0], a.y1 = y1[0], a.y2 = y2[0], a.inputPeak = inputPeak[0];
        b.x1 = x1[1], b.x2 = x2[1], b.y1 = y1[1], b.y2 = y2[1], b.inputPeak = inputPeak[1];
    }
    Double2 biquad(Double2 x) {
        Double2 y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        y = Double2(Mask2(y) & (y == y));  // NaN to 0
        const Double2 size = Double2(Mask2(x) & Mask2{0x7FFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF});
        inputPeak = _mm_max_pd(size, inputPeak);  // a NaN input keeps the peak
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

inline Double2 select(Mask2 m, Double2 yes, Double2 no) { return Double2((Mask2(yes) & m) | (Mask2(no) & ~m)); }

// "pulse" of two voices in the lanes: each lane performs the operations of generate() in the
// same order, so each voice gets exactly the samples it gets alone. (Its two table reads and
// three tests per sample gain from the lanes; "saw" runs faster voice by voice.)
template <Gen G>
constexpr bool kLaneGenerator = G == Gen::Pulse;

struct PairGenerator {
    Double2 phase, base, glideLeft, glideStep, pitchRatio, rateFactor, amplitude;
    Double2 pulseScale, cycle;
    Double2 increment;  // rate factor x base x pitch ratio, fixed while neither voice glides
    Mask2 pulseSilent;  // no harmonic fits below Nyquist
    bool anySilent;
    int harmonicsA, harmonicsB;

    // After ticks: the voices' running state and set-ups into the lanes.
    void take(const WordState& a, const WordState& b) {
        phase = Double2{a.phase, b.phase}, base = Double2{a.base, b.base};
        glideLeft = Double2{a.glideLeft, b.glideLeft}, glideStep = Double2{a.glideStep, b.glideStep};
        pitchRatio = Double2{a.pitchRatio, b.pitchRatio}, rateFactor = Double2{a.rateFactor, b.rateFactor};
        amplitude = Double2{a.amplitude, b.amplitude};
        pulseScale = Double2{a.pulseScale, b.pulseScale};
        cycle = Double2{a.cycle, b.cycle};
        pulseSilent = Double2{a.pulseTwoW, b.pulseTwoW} == 0.0;
        anySilent = a.pulseTwoW == 0.0 || b.pulseTwoW == 0.0;
        harmonicsA = a.pulseHarmonics, harmonicsB = b.pulseHarmonics;
        increment = rateFactor * base * pitchRatio;
    }
    bool gliding() const { return glideLeft[0] > 0 || glideLeft[1] > 0; }
    // Before ticks and at the end: the running state back into the voices.
    void give(WordState& a, WordState& b) const {
        a.phase = phase[0], b.phase = phase[1];
        a.base = base[0], b.base = base[1];
        a.glideLeft = glideLeft[0], b.glideLeft = glideLeft[1];
        a.pitchRatio = pitchRatio[0], b.pitchRatio = pitchRatio[1];
    }
    // Phases outside the cycle wrap voice by voice.
    void wrap(WordState& a, WordState& b) {
        a.phase = phase[0], b.phase = phase[1];
        wrapPhase(a);
        wrapPhase(b);
        phase = Double2{a.phase, b.phase};
    }

    // Glide: either voice may still glide in this run of frames.
    template <Mix X, bool Glide>
    Double2 generate(const double* sine, WordState& a, WordState& b, Double2 m) {
        const Double2 inside = Double2((phase >= 0.0) & (phase < cycle));
        if (_mm_movemask_pd(inside) != 3) wrap(a, b);  // a pulse or saw cycle always loops
        const int ia = int(phase[0]), ib = int(phase[1]);
        if constexpr (Glide) {
            const Mask2 gliding = glideLeft > 0.0;
            base = select(gliding, base + glideStep, base);
            glideLeft = select(gliding, glideLeft - 1.0, glideLeft);
        }
        if constexpr (X == Mix::Freq) pitchRatio = 1 + 50 * m;
        if constexpr (Glide || X == Mix::Freq) phase += rateFactor * base * pitchRatio;
        else phase += increment;

        const int ha = ia >> 1, hb = ib >> 1;
        const Double2 d = {sine[ha], sine[hb]};
        const int ka = int((int64_t(2 * harmonicsA + 1) * ha) & (kCycle - 1));
        const int kb = int((int64_t(2 * harmonicsB + 1) * hb) & (kCycle - 1));
        const Double2 t = {sine[ka], sine[kb]};
        const Double2 o = (t / d - 1) * pulseScale;
        // The table's only entry within 1e-8 of 0 is its first, so outside the rare silent
        // pulse only a half-angle index of 0 needs the tests.
        if (!anySilent && ha != 0 && hb != 0) return o;
        const Double2 one = {1.0, 1.0}, zero = {0.0, 0.0};
        return select(pulseSilent, zero, select((-1e-8 < d) & (d < 1e-8), one, o));
    }
};

// One frame of one word for two voices: generator and interaction in the lanes for "pulse",
// voice by voice otherwise; the filter and what follows in the lanes. At each buffer
// position the first voice's sample goes in before the second's.
template <Gen G, uint32_t S, Mix X, bool Glide>
inline void framePair(WordState& a, WordState& b, PairFilter& f, PairGenerator& g, int j) {
    constexpr bool kGen = (S & route::kGenerator) != 0;
    constexpr bool kFilter = (S & route::kFilter) != 0;
    constexpr bool kChainIn = (S & route::kChainInput) != 0;
    constexpr bool kOutput = (S & route::kOutput) != 0;
    Double2 x = {0.0, 0.0};
    if constexpr (kGen && kLaneGenerator<G>) {
        const Double2 m = (X != Mix::None) ? Double2{a.mod[j], b.mod[j]} : Double2{0.0, 0.0};
        const Double2 o = g.template generate<X, Glide>(a.sine, a, b, m);
        x = interact<X>(o, g.amplitude, m);
        if constexpr (!kFilter) {
            a.mod[j] = x[0];
            b.mod[j] = x[1];
            return;
        }
    } else if constexpr (kGen) {
        if constexpr (!kFilter) {
            frame<G, S, X>(a, j);
            frame<G, S, X>(b, j);
            return;
        }
        const double ma = (X != Mix::None) ? a.mod[j] : 0.0;
        const double mb = (X != Mix::None) ? b.mod[j] : 0.0;
        const double oa = generate<G, X>(a, ma);
        const double ob = generate<G, X>(b, mb);
        x = Double2{interact<X>(oa, a.amplitude, ma), interact<X>(ob, b.amplitude, mb)};
    }
    if constexpr (kFilter) {
        if constexpr (kChainIn) x += Double2{a.chain[j], b.chain[j]};
        const Double2 y = a.filterOn ? f.biquad(x) : x;
        const Double2 z = y * f.postVolume;
        if constexpr (kOutput) {
            const Double2 l = z * f.leftGain, r = z * f.rightGain;
            const __m128 lf = _mm_cvtpd_ps(l), rf = _mm_cvtpd_ps(r);  // both lanes rounded as alone
            if (a.left == b.left) {
                // One pair of buffers: the first voice's sample goes in before the second's.
                a.left[j] = (a.left[j] + lf[0]) + lf[1];
                a.right[j] = (a.right[j] + rf[0]) + rf[1];
            } else {
                a.left[j] += lf[0];
                a.right[j] += rf[0];
                b.left[j] += lf[1];
                b.right[j] += rf[1];
            }
        } else {
            a.chain[j] = z[0];
            b.chain[j] = z[1];
        }
    }
}

// The same word for two voices side by side, each with its own state, counter and ticks, so
// the two voices' dependency chains overlap. Each voice computes exactly what it computes alone.
template <Gen G, uint32_t S, Mix X>
void runPair(WordState& wa, WordState& wb, int begin, int end, int& ca, int& cb, int tickLength, TickFn tick,
             void* contextA, void* contextB) {
    constexpr bool kLanes = (S & route::kGenerator) && kLaneGenerator<G>;
    WordState a = wa, b = wb;
    PairFilter f;
    PairGenerator g;
    f.takeHistory(a, b);
    for (int j = begin; j < end;) {
        // Ticks guard the filter state with the coefficients they bring, so it goes to the
        // voices for them and comes back.
        const bool due = (S & route::kFilter) && (ca >= tickLength || cb >= tickLength);
        if (due) f.giveHistory(a, b);
        bool newA, newB;
        const int na = tickTest(wa, a, j, ca, tickLength, tick, contextA, newA);
        const int nb = tickTest(wb, b, j, cb, tickLength, tick, contextB, newB);
        if (due) f.takeHistory(a, b);
        f.takeSetups(a, b);
        if constexpr (kLanes) g.take(a, b);
        int n = na < nb ? na : nb;
        if (n > end - j) n = end - j;
        ca += n - 1;
        cb += n - 1;
        const int stop = j + n;
        if (kLanes && g.gliding())
            for (; j < stop; ++j) framePair<G, S, X, true>(a, b, f, g, j);
        else
            for (; j < stop; ++j) framePair<G, S, X, false>(a, b, f, g, j);
        if constexpr (kLanes) g.give(a, b);
    }
    f.giveHistory(a, b);
    wa = a;
    wb = b;
}

using RunFn = void (*)(WordState&, int, int, int&, int, TickFn, void*);
using PairFn = void (*)(WordState&, WordState&, int, int, int&, int&, int, TickFn, void*, void*);

// The loops for a word's generator variant, stage set and interaction, alone and paired;
// null for a stage set that no routing word carries.
struct Loops {
    RunFn single;
    PairFn pair;
};
Loops select(Gen g, uint32_t stageBits, Mix x);

}  // namespace kernel
}  // namespace velmora
