// The per-sample loops of one routing word, written once over the number of voices in lanes.
// Each combination of generator variant, stage set and interaction with the row below gets a
// loop of its own, chosen once per word, so the inner loop holds only table reads, a few
// multiplications, one division and the filter's NaN test. Lane l performs the operations of
// one voice in the order that voice alone performs them, so a voice gives the same samples in
// any lane of any width.
//
// Included by the translation units that build the loops for one kernel path, each with its
// own target flags; VELMORA_KERNEL_ISA names the path's namespace, so no function compiled for
// a wide target can stand in for the portable one at link time.
#pragma once

#ifndef VELMORA_KERNEL_ISA
#error "VELMORA_KERNEL_ISA names the kernel path being built"
#endif

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/lanes.h"
#include "engine/setups_lanes.h"
#include "engine/word_state.h"
#include "samples/sample_frames.h"

namespace velmora::kernel::VELMORA_KERNEL_ISA {

using lanes::Lanes;
using lanes::lane;
using lanes::setLane;

constexpr int kCycle = 4096;
constexpr int kQuarter = kCycle / 4;  // the sine table's entries past the cycle: the cosine of entry i at i + kQuarter

// Brings a phase into 0..L (the cycle); false when a sample without loop has run out. Rare,
// so kept out of the loops.
[[gnu::noinline]] inline bool wrapPhase(double& phase, double L, bool loop, double loopStart) {
    if (!(L > 0)) return false;
    if (!std::isfinite(phase)) phase = 0;
    if (phase < -L) phase = std::fmod(phase, L);
    while (phase < 0) phase += L;
    if (phase >= L) {
        if (!loop) return false;
        phase = loopStart + phase;
        if (phase >= 2 * L) phase = std::fmod(phase, L);
        while (phase >= L) phase -= L;
    }
    return true;
}

// The same for a voice's phase; a local copy keeps the voice's state from escaping.
[[gnu::always_inline]] inline bool wrapPhase(WordState& w) {
    double p = w.phase;
    const bool playing = wrapPhase(p, w.cycle, w.loop, w.loopStart);
    w.phase = p;
    return playing;
}

template <Gen G>
[[gnu::always_inline]] inline int32_t readFrame(const WordState& w, uint32_t i) {
    if (i >= w.frames) return 0;  // the partner of the last frame, or a view past the data
    constexpr int32_t kBytes = G == Gen::Sample8 ? 1 : (G == Gen::Sample16 ? 2 : 3);
    return sampleValue(w.data, kBytes, i);
}

// One generator sample of one voice; advances phase and glide. m is the modulation-buffer
// sample that a "freq mod" row below turns into this sample's pitch ratio.
template <Gen G, Mix X>
[[gnu::always_inline]] inline double generate(WordState& w, double m) {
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
            w.baseIncrement += w.glideStep;
            w.glideLeft -= 1;
        }
        if constexpr (X == Mix::Freq) w.pitchRatio = 1 + 50 * m;
        w.phase += w.rateFactor * w.baseIncrement * w.pitchRatio;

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
[[gnu::always_inline]] inline T interact(T o, T a, T m) {
    if constexpr (X == Mix::Sig) return o * a + m;
    else if constexpr (X == Mix::Ring) return o * (1 + m) * a;
    else return o * a;
}

// Generators whose state lives in the lanes; the others run voice by voice inside the lane
// loop (a sample's reads and ends, noise's branches).
template <Gen G>
constexpr bool kLaneGenerator = G == Gen::Off || G == Gen::Pulse || G == Gen::Saw;

// What the generator lanes read voice by voice: scalar index arithmetic (cheaper in one or two
// lanes) and the cycle for wrapping a phase.
template <int N>
struct LaneScalars {
    int32_t stride[N];  // 2 x harmonics + 1
    double cycleLength[N], loopStart[N];
    bool loop[N];

    void take(int l, const WordState& s) {
        takeShape(l, s);
        cycleLength[l] = s.cycle, loopStart[l] = s.loopStart, loop[l] = s.loop;
    }
    // What a tick may move (a tick leaves the cycle and the loop as they are).
    void takeShape(int l, const WordState& s) { stride[l] = 2 * s.pulseHarmonics + 1; }
};

// The vector whose lane l is s[l].*member, built in registers.
template <int N, typename V, typename T, typename C>
[[gnu::always_inline]] inline V fieldLanes(const WordState* s, T C::*member) {
    if constexpr (N == 1) {
        return V(s[0].*member);
    } else {
        return [&]<int... L>(std::integer_sequence<int, L...>) __attribute__((always_inline)) {
            return V{(s[L].*member)...};
        }(std::make_integer_sequence<int, N>{});
    }
}

// A generator's running state and set-up values, one voice per lane.
template <int N>
struct GeneratorLanes {
    using D = typename Lanes<N>::D;
    using M = typename Lanes<N>::M;
    using U = typename Lanes<N>::U;
    D phase, base, glideLeft, glideStep, pitchRatio, rateFactor, amplitude, cycle;
    D increment;  // rate factor x base x pitch ratio, fixed while no voice glides
    D sawNumerator, sawDenominator, sawTwoW, pulseScale;
    M pulseSilent;     // no harmonic fits below Nyquist
    U harmonicStride;  // 2 x harmonics + 1

    // The voices' state and set-ups into the lanes, voice l into lane l.
    [[gnu::always_inline]] void take(const WordState* s) {
        auto field = [s](auto member) __attribute__((always_inline)) { return fieldLanes<N, D>(s, member); };
        phase = field(&WordState::phase), base = field(&WordState::baseIncrement);
        glideLeft = field(&WordState::glideLeft), glideStep = field(&WordState::glideStep);
        pitchRatio = field(&WordState::pitchRatio), rateFactor = field(&WordState::rateFactor);
        amplitude = field(&WordState::amplitude), cycle = field(&WordState::cycle);
        sawNumerator = field(&WordState::sawNumerator), sawDenominator = field(&WordState::sawDenominator);
        sawTwoW = field(&WordState::sawTwoW), pulseScale = field(&WordState::pulseScale);
        pulseSilent = lanes::build<N, M>([s](int l) __attribute__((always_inline)) { return s[l].pulseTwoW == 0 ? -1LL : 0LL; });
        harmonicStride = lanes::build<N, U>([s](int l) __attribute__((always_inline)) { return uint32_t(2 * s[l].pulseHarmonics + 1); });
    }
    // Lane l's running state back into its voice.
    void give(int l, WordState& s) const {
        s.phase = lane(phase, l), s.baseIncrement = lane(base, l);
        s.glideLeft = lane(glideLeft, l), s.pitchRatio = lane(pitchRatio, l);
    }
    // What lane l's voice's tick reads of the running state: the glide's base increment.
    void giveTick(int l, WordState& s) const { s.baseIncrement = lane(base, l); }
    // What lane l's voice's tick set (TickResult bits in `changed`), from the voice: a tick
    // moves none of the running state and no set-up value it does not report.
    // Only the shape values generator G reads.
    template <Gen G>
    void takeTick(int l, const WordState& s, int changed) {
        setLane(amplitude, l, s.amplitude);
        if (changed & kNewGenerator) {
            setLane(pitchRatio, l, s.pitchRatio);
            if constexpr (G == Gen::Saw) {
                setLane(sawNumerator, l, s.sawNumerator), setLane(sawDenominator, l, s.sawDenominator);
                setLane(sawTwoW, l, s.sawTwoW);
            } else if constexpr (G == Gen::Pulse) {
                setLane(pulseScale, l, s.pulseScale);
                setLane(pulseSilent, l, s.pulseTwoW == 0 ? -1LL : 0LL);
                setLane(harmonicStride, l, uint32_t(2 * s.pulseHarmonics + 1));
            }
        }
    }
    bool gliding() const { return lanes::any<N>(glideLeft > 0.0); }
    void prepare() { increment = rateFactor * base * pitchRatio; }

    // Phases outside the cycle wrap voice by voice (a pulse or saw cycle always loops).
    void wrap(const LaneScalars<N>& c) {
        for (int l = 0; l < N; ++l) {
            double p = lane(phase, l);
            wrapPhase(p, c.cycleLength[l], c.loop[l], c.loopStart[l]);
            setLane(phase, l, p);
        }
    }

    // One sample of "off", "pulse" or "saw" in each lane, as generate() computes it. Table
    // indices are vectors where the lanes are wide, scalars in one or two lanes.
    template <Gen G, Mix X, bool Glide>
    [[gnu::always_inline]] D generate(const LaneScalars<N>& c, const double* sine, D m) {
        using I = typename Lanes<N>::I;
        if constexpr (G == Gen::Off) {
            return D{};
        } else {
            if (lanes::anyOutside<N>(phase, cycle)) wrap(c);
            constexpr bool kScalarIndex = N <= 2;
            I i{};
            int32_t is[N];
            if constexpr (kScalarIndex)
                for (int l = 0; l < N; ++l) is[l] = int32_t(lane(phase, l));
            else
                i = lanes::toInt<N>(phase);
            if constexpr (Glide) {
                const M on = glideLeft > 0.0;
                base = lanes::select<N>(on, base + glideStep, base);
                glideLeft = lanes::select<N>(on, glideLeft - 1, glideLeft);
            }
            if constexpr (X == Mix::Freq) pitchRatio = 1 + 50 * m;
            if constexpr (Glide || X == Mix::Freq) phase += rateFactor * base * pitchRatio;
            else phase += increment;

            if constexpr (G == Gen::Saw) {
                D sn{}, cs{};
                if constexpr (kScalarIndex) {
                    for (int l = 0; l < N; ++l) setLane(sn, l, sine[is[l]]), setLane(cs, l, sine[is[l] + kQuarter]);
                } else {
                    sn = lanes::gather<N>(sine, U(i)), cs = lanes::gather<N>(sine + kQuarter, U(i));
                }
                return sawNumerator * sn / (sawDenominator - sawTwoW * cs);
            } else {
                // The product's low twelve bits are those of the 64-bit product of generate().
                D d{}, t{};
                if constexpr (kScalarIndex) {
                    for (int l = 0; l < N; ++l) {
                        const int32_t h = is[l] >> 1;
                        setLane(d, l, sine[h]);
                        setLane(t, l, sine[(uint32_t(c.stride[l]) * uint32_t(h)) & (kCycle - 1)]);
                    }
                } else {
                    const I h = i >> 1;
                    d = lanes::gather<N>(sine, U(h));
                    t = lanes::gather<N>(sine, (harmonicStride * U(h)) & (kCycle - 1));
                }
                const D o = (t / d - 1) * pulseScale;
                const D zero{};
                const D one = lanes::splat<N>(1.0);
                return lanes::select<N>(pulseSilent, zero, lanes::select<N>(lanes::abs<N>(d) < 1e-8, one, o));
            }
        }
    }
};

// A filter's history while frames run, one voice per lane: apart from the filter lanes, which
// the ticks between runs of frames reach through memory, so that it stays in registers.
template <int N>
struct FilterHistory {
    typename Lanes<N>::D x1, x2, y1, y2, inputPeak;
};

// A filter's history, coefficients, post volume and output gains, one voice per lane.
template <int N>
struct FilterLanes {
    using D = typename Lanes<N>::D;
    D b0, b1, b2, a1, a2, x1, x2, y1, y2, inputPeak, postVolume, leftGain, rightGain;

    [[gnu::always_inline]] void take(const WordState* s) {
        auto field = [s](auto member) __attribute__((always_inline)) { return fieldLanes<N, D>(s, member); };
        b0 = field(&WordState::b0), b1 = field(&WordState::b1), b2 = field(&WordState::b2);
        a1 = field(&WordState::a1), a2 = field(&WordState::a2);
        x1 = field(&WordState::x1), x2 = field(&WordState::x2), y1 = field(&WordState::y1), y2 = field(&WordState::y2);
        inputPeak = field(&WordState::inputPeak), postVolume = field(&WordState::postVolume);
        leftGain = field(&WordState::leftGain), rightGain = field(&WordState::rightGain);
    }
    void give(int l, WordState& s) const {
        s.x1 = lane(x1, l), s.x2 = lane(x2, l), s.y1 = lane(y1, l), s.y2 = lane(y2, l);
        s.inputPeak = lane(inputPeak, l);
    }
    // What lane l's voice's tick set: new coefficients, with the history the guard may have
    // cleared at them, and new output gains.
    void takeTick(int l, const WordState& s, int changed) {
        if (changed & kNewFilter) {
            setLane(b0, l, s.b0), setLane(b1, l, s.b1), setLane(b2, l, s.b2);
            setLane(a1, l, s.a1), setLane(a2, l, s.a2), setLane(postVolume, l, s.postVolume);
            setLane(x1, l, s.x1), setLane(x2, l, s.x2), setLane(y1, l, s.y1), setLane(y2, l, s.y2);
        }
        if (changed & kNewPan) setLane(leftGain, l, s.leftGain), setLane(rightGain, l, s.rightGain);
    }

    [[gnu::always_inline]] FilterHistory<N> history() const { return {x1, x2, y1, y2, inputPeak}; }
    [[gnu::always_inline]] void keep(const FilterHistory<N>& h) {
        x1 = h.x1, x2 = h.x2, y1 = h.y1, y2 = h.y2, inputPeak = h.inputPeak;
    }

    [[gnu::always_inline]] D biquad(D x, FilterHistory<N>& h) const {
        D y = b0 * x + b1 * h.x1 + b2 * h.x2 - a1 * h.y1 - a2 * h.y2;
        y = lanes::zeroNaN<N>(y);
        const D size = lanes::abs<N>(x);
        h.inputPeak = lanes::max<N>(size, h.inputPeak);  // the peak where size is not larger, or NaN
        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }
};

// The buffers of each lane's voice: the lanes' chain and modulation samples of frame j side
// by side at chain + j x stride and mod + j x stride.
template <int N>
struct LaneBuffers {
    float* left[N];
    float* right[N];
    double* chain;
    double* mod;
    ptrdiff_t stride;
    const double* sine;
    bool shared;  // every lane adds into the same output buffers
};

// One frame of one word in every lane: the generator, the interaction, the filter and where
// the result goes. Into shared output buffers the lanes add in lane order.
template <int N, Gen G, uint32_t S, Mix X, bool Glide>
[[gnu::always_inline]] inline void frame(GeneratorLanes<N>& g, const LaneScalars<N>& c, const FilterLanes<N>& f,
                                         FilterHistory<N>& h, WordState* s, const LaneBuffers<N>& b, bool filterOn,
                                         int j) {
    using D = typename Lanes<N>::D;
    constexpr bool kGen = (S & route::kGenerator) != 0;
    constexpr bool kFilter = (S & route::kFilter) != 0;
    constexpr bool kChainIn = (S & route::kChainInput) != 0;
    constexpr bool kOutput = (S & route::kOutput) != 0;
    const ptrdiff_t at = j * b.stride;
    D v{};
    if constexpr (kGen) {
        const D m = (X != Mix::None) ? lanes::load<N>(b.mod + at) : D{};
        D o{};
        if constexpr (kLaneGenerator<G>) {
            o = g.template generate<G, X, Glide>(c, b.sine, m);
        } else {
            for (int l = 0; l < N; ++l) setLane(o, l, generate<G, X>(s[l], lane(m, l)));
        }
        v = interact<X>(o, g.amplitude, m);
        if constexpr (!kFilter) {
            lanes::store<N>(b.mod + at, v);  // a modulator passes its signal up to the row above
            return;
        }
    }
    if constexpr (kFilter) {
        D x = v;
        if constexpr (kChainIn) x += lanes::load<N>(b.chain + at);
        const D y = filterOn ? f.biquad(x, h) : x;
        const D z = y * f.postVolume;
        if constexpr (kOutput) {
            const D zl = z * f.leftGain, zr = z * f.rightGain;
            if (b.shared) {
                lanes::addInLaneOrder<N>(b.left[0] + j, b.right[0] + j, zl, zr);
            } else {
                const auto l = lanes::toFloat<N>(zl), r = lanes::toFloat<N>(zr);
                for (int k = 0; k < N; ++k) b.left[k][j] += lane(l, k), b.right[k][j] += lane(r, k);
            }
        } else {
            lanes::store<N>(b.chain + at, z);
        }
    }
}

// The set-up values a control tick changed in w, into the voice's working copy s: of the
// shape values, those generator G reads (the ones the tick derived).
template <Gen G>
[[gnu::always_inline]] inline void takeTickResults(WordState& s, const WordState& w, int changed) {
    s.amplitude = w.amplitude;
    if (changed & kNewGenerator) {
        s.pitchRatio = w.pitchRatio;
        s.shape = w.shape;
        if constexpr (G == Gen::Saw) {
            s.sawNumerator = w.sawNumerator, s.sawDenominator = w.sawDenominator, s.sawTwoW = w.sawTwoW;
        } else if constexpr (G == Gen::Pulse) {
            s.pulseHarmonics = w.pulseHarmonics, s.pulseTwoW = w.pulseTwoW, s.pulseScale = w.pulseScale;
        } else if constexpr (G == Gen::Sample8 || G == Gen::Sample16 || G == Gen::Sample24) {
            s.bitShift = w.bitShift;
        }
    }
    if (changed & kNewFilterInputs) {
        // The loop computes the coefficients from these once the tick has run.
        s.postVolume = w.postVolume;
        s.filterInputs = w.filterInputs;
        s.filterRecord = w.filterRecord;
    } else if (changed & kNewFilter) {
        s.coefficients() = w.coefficients();
    }
    if (changed & kNewPan) s.leftGain = w.leftGain, s.rightGain = w.rightGain;
}

// The guard at new coefficients that a tick set itself (their inputs did not move): rare, so
// one copy out of line serves every loop.
[[gnu::noinline]] inline void guardUnmovedCoefficients(WordState& s, int tickSamples) {
    guardFilterChange(s, tickSamples);
}

// A control tick of one voice: it refreshes w's set-up values, which the working copy s then
// takes; a running filter's held gain fades, and new coefficients meet the state's guard
// (those the tick left to the loop meet it when the loop has computed them).
// Returns the TickResult bits of the set-ups the tick ran.
template <Gen G, bool Filter>
[[gnu::always_inline]] inline int runTick(WordState& w, WordState& s, int j, int tickLength, TickFn tick,
                                          void* context) {
    w.baseIncrement = s.baseIncrement;
    const int changed = tick(context, j);
    const bool filterOn = Filter && s.filterOn;
    if (filterOn) s.heldGain *= s.bound.tickFade;
    takeTickResults<G>(s, w, changed);
    if (filterOn && (changed & (kNewFilter | kNewFilterInputs)) == kNewFilter)
        guardUnmovedCoefficients(s, tickLength + 1);
    return changed;
}

// New coefficients for a lane ticking on its own: the scalar set-up, into the voice's record
// and the working copy, which meets the state's guard. Out of line, as the next one: they run
// at ticks only, and one copy per path and width keeps them out of every loop's code.
[[gnu::noinline]] inline void takeNewCoefficients(WordState& s, int tickLength, const double* sine) {
    filterCoefficients(*s.filterRecord, s.filterInputs, sine);
    s.coefficients() = *s.filterRecord;  // the post volume too, as the record has it
    if (s.filterOn) guardFilterChange(s, tickLength + 1);
}

// The coefficients of the lanes ticking together at a frame whose ticks left them to the loop
// (bit l for lane l), computed together into the voices' records; then, lane by lane, the
// working copy takes them and meets the state's guard, and the filter lanes take them.
template <int N>
[[gnu::noinline]] inline void takeNewCoefficients(WordState* s, FilterLanes<N>& f, unsigned lanes, int tickLength,
                                                  const double* sine) {
    FilterInputs in[N];
    FilterCoefficients* rec[N];
    for (int l = 0; l < N; ++l) in[l] = s[l].filterInputs, rec[l] = s[l].filterRecord;
    filterCoefficientsLanes<N>(in, rec, lanes, sine);
    for (int l = 0; l < N; ++l) {
        if (!((lanes >> l) & 1u)) continue;
        s[l].coefficients() = *rec[l];  // the post volume too, as the record has it
        if (s[l].filterOn) guardFilterChange(s[l], tickLength + 1);
        f.takeTick(l, s[l], kNewFilter);
    }
}

// Frames [begin, end) of one word for N voices. A tick falls for a voice when its counter has
// reached the tick length, so its ticks are tick length + 1 samples apart (the loop keeps each
// lane's next tick as a frame, and the counter again at the end); the lanes run
// together between any voice's ticks (a tick mask per frame would cost every frame a test).
// At a tick only the lanes of the voices that are due go to their voices and come back, and
// only with what their ticks set, so voices whose ticks fall at different frames cost little
// more than voices ticking together. The loop works on private copies of the state, which
// stores into the buffers cannot alias.
template <int N, Gen G, uint32_t S, Mix X>
void run(WordState* const* w, int begin, int end, int* counter, int tickLength, TickFn tick, void* const* context) {
    constexpr bool kLaneGen = (S & route::kGenerator) && kLaneGenerator<G>;
    constexpr bool kFilter = (S & route::kFilter) != 0;
    WordState s[N];
    LaneBuffers<N> b;
    GeneratorLanes<N> g;
    LaneScalars<N> c;
    FilterLanes<N> f;
    b.shared = true;
    for (int l = 0; l < N; ++l) {
        s[l] = *w[l];
        b.left[l] = s[l].left, b.right[l] = s[l].right;
        b.shared = b.shared && s[l].left == s[0].left && s[l].right == s[0].right;
        c.take(l, s[l]);
    }
    g.take(s);
    f.take(s);
    b.chain = s[0].chain, b.mod = s[0].mod, b.stride = s[0].stride;
    b.sine = s[0].sine;
    const bool filterOn = s[0].filterOn;
    // Each lane's next tick as a frame: a counter that has reached the tick length ticks at
    // once, one below it ticks tickLength - counter frames on.
    const int period = tickLength + 1;
    int next[N];
    for (int l = 0; l < N; ++l) next[l] = begin + (counter[l] >= tickLength ? 0 : tickLength - counter[l]);
    // Lanes whose ticks fall together once fall together at every tick of the run: then the
    // new filter coefficients that their ticks leave to the loop are computed for all of them
    // together once their ticks have run; otherwise lane by lane at each tick.
    bool together = N > 1;
    for (int l = 1; l < N; ++l) together = together && next[l] == next[0];
    unsigned coefficientsMoved = 0;  // lanes whose coefficients the loop computed
    for (int j = begin; j < end;) {
        // A due voice's running state goes to it for its tick, and what the tick set comes back.
        unsigned newCoefficients = 0;
        for (int l = 0; l < N; ++l) {
            if (next[l] != j) continue;
            next[l] = j + period;
            if constexpr (kLaneGen) g.giveTick(l, s[l]);
            if constexpr (kFilter) f.give(l, s[l]);
            int changed = runTick<G, kFilter>(*w[l], s[l], j, tickLength, tick, context[l]);
            if (changed & kNewGenerator) c.takeShape(l, s[l]);
            g.template takeTick<G>(l, s[l], changed);
            if constexpr (kFilter) {
                if ((changed & kNewFilterInputs) && together) {
                    newCoefficients |= 1u << l;
                    changed &= ~kNewFilter;
                } else if (changed & kNewFilterInputs) {
                    takeNewCoefficients(s[l], tickLength, b.sine);
                }
                if (changed & kNewFilterInputs) coefficientsMoved |= 1u << l;
                f.takeTick(l, s[l], changed);
            }
        }
        if constexpr (kFilter)
            if (newCoefficients) takeNewCoefficients<N>(s, f, newCoefficients, tickLength, b.sine);
        int stop = end;
        for (int l = 0; l < N; ++l) stop = next[l] < stop ? next[l] : stop;
        g.prepare();
        FilterHistory<N> h{};
        if constexpr (kFilter) h = f.history();
        if (kLaneGen && g.gliding())
            for (; j < stop; ++j) frame<N, G, S, X, true>(g, c, f, h, s, b, filterOn, j);
        else
            for (; j < stop; ++j) frame<N, G, S, X, false>(g, c, f, h, s, b, filterOn, j);
        if constexpr (kFilter) f.keep(h);
    }
    for (int l = 0; l < N; ++l) {
        if constexpr (kLaneGen) g.give(l, s[l]);
        if constexpr (kFilter) f.give(l, s[l]);
        // What the loop moves itself: the running state, the fade the guard sets, and the
        // coefficients it computed. Every other set-up value a tick changed came from w in
        // the first place.
        w[l]->generator() = s[l].generator();
        w[l]->filterState() = s[l].filterState();
        if ((coefficientsMoved >> l) & 1u) w[l]->coefficients() = s[l].coefficients();
        else w[l]->bound.tickFade = s[l].bound.tickFade;
        // The counter as ticking frame by frame leaves it: the frames since the last tick at
        // the last frame.
        if (end > begin) counter[l] = end + tickLength - next[l];
    }
}

}  // namespace velmora::kernel::VELMORA_KERNEL_ISA
