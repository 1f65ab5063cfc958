// The per-sample loops of one routing word. Each combination of generator variant, stage set
// and interaction with the row below gets a loop of its own, chosen once per word, so the inner
// loop holds only table reads, a few multiplications, one division and the filter's NaN test.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/routing.h"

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
    int bitShift;

    // Filter and output.
    bool filterOn;
    double b0, b1, b2, a1, a2;
    double x1, x2, y1, y2;
    double postVolume;
    double leftGain, rightGain;

    void deriveShape() {
        const double w = shape;
        sawNumerator = 1.0 - w * w;
        sawDenominator = 1.0 + w * w;
        sawTwoW = 2.0 * w;
        pulseHarmonics = (w >= 0 && w < 1e6) ? int(w) : 0;
        pulseTwoW = 2.0 * w;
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
    const uint8_t* p = w.data;
    if constexpr (G == Gen::Sample8) {
        return int8_t(p[i]);
    } else if constexpr (G == Gen::Sample16) {
        return int16_t(uint16_t(p[2 * i]) | uint16_t(p[2 * i + 1]) << 8);
    } else {
        const uint8_t* q = p + 3 * size_t(i);
        int32_t v = int32_t(q[0]) | int32_t(q[1]) << 8 | int32_t(q[2]) << 16;
        return (v ^ 0x800000) - 0x800000;  // sign-extend 24 bits
    }
}

inline int32_t reduceBits(int32_t s, int n) {
    if (n <= 0) return s;
    return s < 0 ? -((-s >> n) << n) : (s >> n) << n;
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
            return (w.sine[k] / d - 1) / w.pulseTwoW;
        } else {
            const double frac = ph - i;
            const int32_t s0 = reduceBits(readFrame<G>(w, uint32_t(i)), w.bitShift);
            const int32_t s1 = reduceBits(readFrame<G>(w, uint32_t(i) + 1), w.bitShift);
            return ((1 - frac) * s0 + frac * s1) * w.sampleGain;
        }
    }
}

template <Mix X>
inline double interact(double o, double a, double m) {
    if constexpr (X == Mix::Sig) return o * a + m;
    else if constexpr (X == Mix::Ring) return o * (1 + m) * a;
    else return o * a;
}

inline double biquad(WordState& w, double x) {
    double y = w.b0 * x + w.b1 * w.x1 + w.b2 * w.x2 - w.a1 * w.y1 - w.a2 * w.y2;
    if (y != y) y = 0.0;
    w.x2 = w.x1;
    w.x1 = x;
    w.y2 = w.y1;
    w.y1 = y;
    return y;
}

// The word's set-up values that a control tick may change.
inline void takeTickResults(WordState& s, const WordState& w) {
    s.amplitude = w.amplitude;
    s.pitchRatio = w.pitchRatio;
    s.shape = w.shape;
    s.sawNumerator = w.sawNumerator, s.sawDenominator = w.sawDenominator, s.sawTwoW = w.sawTwoW;
    s.pulseHarmonics = w.pulseHarmonics, s.pulseTwoW = w.pulseTwoW, s.bitShift = w.bitShift;
    s.b0 = w.b0, s.b1 = w.b1, s.b2 = w.b2, s.a1 = w.a1, s.a2 = w.a2;
    s.postVolume = w.postVolume;
    s.leftGain = w.leftGain, s.rightGain = w.rightGain;
}

using TickFn = void (*)(void* context, int frame);

// Frames [begin, end) of one word. A control tick falls whenever the counter has reached the
// tick length, so ticks are tick length + 1 samples apart; `tick` refreshes w's set-up values.
// The loop works on a private copy of the state, which stores into the buffers cannot alias,
// so the hot values stay in registers.
template <Gen G, uint32_t S, Mix X>
void run(WordState& w, int begin, int end, int& counter, int tickLength, TickFn tick, void* context) {
    constexpr bool kGen = (S & route::kGenerator) != 0;
    constexpr bool kFilter = (S & route::kFilter) != 0;
    constexpr bool kChainIn = (S & route::kChainInput) != 0;
    constexpr bool kOutput = (S & route::kOutput) != 0;
    WordState s = w;
    for (int j = begin; j < end;) {
        if (counter >= tickLength) {
            counter = 0;
            w.base = s.base;
            tick(context, j);
            takeTickResults(s, w);
        } else {
            ++counter;
        }
        // The samples after j up to the next tick run without a tick test.
        int n = 1 + (tickLength - counter);
        if (n > end - j) n = end - j;
        counter += n - 1;
        const int stop = j + n;
        for (; j < stop; ++j) {
            double v = 0.0;
            if constexpr (kGen) {
                const double m = (X != Mix::None) ? s.mod[j] : 0.0;
                const double o = generate<G, X>(s, m);
                v = interact<X>(o, s.amplitude, m);
                if constexpr (!kFilter) {
                    s.mod[j] = v;  // a modulator passes its signal up to the row above
                    continue;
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
    }
    w = s;
}

using RunFn = void (*)(WordState&, int, int, int&, int, TickFn, void*);

// The loop for a word's generator variant, stage set and interaction.
RunFn select(Gen g, uint32_t stageBits, Mix x);

}  // namespace kernel
}  // namespace velmora
