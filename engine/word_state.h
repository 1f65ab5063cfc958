// What the engine and the per-sample loops of a routing word share: the generator variants,
// the stage sets, the interactions, the state a word's loop works on, and the choice of loop
// for a word and a number of voices in lanes.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/params/modules/signal_module.h"
#include "engine/routing.h"
#include "performance/voice.h"

namespace velmora {

enum class Gen : int { Off, Pulse, Saw, Noise, Sample8, Sample16, Sample24 };
constexpr int kGenVariants = 7;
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
constexpr uint32_t kSets[] = {kModulator, kChained, kOut, kChainThrough, kChainOut, kFilterOnly, kFilterOut};
constexpr int kCount = 7;
}  // namespace stages

// What a filter's coefficients are computed from.
struct FilterInputs {
    double frequency, resonance;  // 0..1
    int type;                     // low, high or band pass
};

// Everything a word's loop reads and writes for one voice, loaded at the word's start and
// stored back at its end; ticks refresh the set-up values between runs of the loop. The
// generator and filter parts are the voice record's own.
struct WordState : GeneratorState, FilterState, FilterCoefficients, StateParts<WordState> {
    // Buffers: the output indexed by the frame within the host block; the chain and modulation
    // samples of frame j at chain[j * stride] and mod[j * stride], with those of the voices
    // beside this one in between.
    float* left;
    float* right;
    double* chain;
    double* mod;
    int stride;
    const double* sine;  // 4096 entries, one cycle, and the first 1024 again

    // Generator.
    double cycle;  // cycle length: 4096 steps, or the sample's loop end in frames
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
    double leftGain, rightGain;
    // Set by a tick that leaves the coefficients to the loop (kNewFilterInputs): what they are
    // computed from, and the voice's record that keeps them.
    FilterInputs filterInputs;
    FilterCoefficients* filterRecord;

    void deriveShape() {
        deriveSaw();
        derivePulse();
        deriveBits();
    }
    // At a tick only the values the word's generator reads (the generator's type stays for
    // the word's length; its next word derives them all again).
    void deriveShapeFor(int signalType) {
        if (signalType == kSignalSaw) deriveSaw();
        else if (signalType == kSignalPulse) derivePulse();
        else if (signalType == kSignalSample) deriveBits();
    }
    void deriveSaw() {
        const double w = shape;
        sawNumerator = 1.0 - w * w;
        sawDenominator = 1.0 + w * w;
        sawTwoW = 2.0 * w;
    }
    void derivePulse() {
        const double w = shape;
        pulseHarmonics = (w >= 0 && w < 1e6) ? int(w) : 0;
        pulseTwoW = 2.0 * w;
        pulseScale = 1.0 / pulseTwoW;
    }
    void deriveBits() {
        const double w = shape;
        bitShift = (w >= 1 && w < 31) ? int(w) : 0;
    }
};

namespace kernel {

// Random integers 0..32767, one sequence per voice and row.
[[gnu::always_inline]] inline int nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) & 0x7FFF);
}

// How far beyond what its recent coefficients can make of its input (input peak x held gain)
// a filter's state may ring before it counts as blown up. A coefficient change leaves a state
// that the new coefficients ring on from, and a stable recursion lets that ringing die away
// by itself, however far it first reaches: measured by its free response (below), up to
// about 20 times for a saw and 180 times for noise (band pass at resonance 0.3, corner
// switched 0 <-> 1 every 512 frames) on steps of every size of frequency, type and
// resonance, switched corners, sweeps by envelopes, slots and controllers. A recursion that
// repeated changes drive to grow without end passes the margin and starts again from silence.
constexpr double kFilterStateMargin = 256.0;

// New coefficients' decay over a control tick of `samples` samples, from below:
// decay^n >= 1 - n (1 - decay), so the held gain fades no faster than the state.
[[gnu::always_inline]] inline void setTickFade(WordState& w, int samples) {
    w.bound.tickFade = std::max(0.0, 1.0 - samples * (1.0 - w.bound.decay));
}

// The largest size of the state's free response under the current coefficients: the output
// the recursion would go on to give from its history (x1, x2, y1, y2) if every input from now
// on were 0. The output is this response plus what the inputs from now on make, within
// input x gain. The response starts from v0 = b1 x1 + b2 x2 - a1 y1 - a2 y2 and
// v1 = b2 x1 - a2 y1 - a1 v0, and from there follows the two poles alone. For complex poles
// r e^(+-i theta) it is A r^k cos(k theta + phi) with A^2 = v0^2 + (a1 v0 + 2 v1)^2 / (4 r^2
// sin^2 theta), so A is its largest size, closely where the decay is slow. For real poles it
// is c1 p1^k + c2 p2^k, within |c1| + |c2|; where the poles nearly meet, within
// |v1 - p2 v0| / (1 - |p2|) + |v0| instead (the two-pole part's impulse response stays below
// 1 / (1 - |p2|)), the smaller of the two.
[[gnu::always_inline]] inline double ringingReach(const WordState& w) {
    const FilterBound& f = w.bound;
    const double v0 = w.b1 * w.x1 + w.b2 * w.x2 - w.a1 * w.y1 - w.a2 * w.y2;
    const double v1 = w.b2 * w.x1 - w.a2 * w.y1 - w.a1 * v0;
    if (f.complexPoles) {
        const double turn = w.a1 * v0 + 2.0 * v1;
        return std::sqrt(v0 * v0 + turn * turn * f.spread);
    }
    const double near = std::fabs(v1 - f.pole2 * v0);
    const double modes = (near + std::fabs(f.pole1 * v0 - v1)) * f.spread;
    const double meeting = near * f.reach + std::fabs(v0);
    return modes < meeting ? modes : meeting;  // not a number where the poles meet: the other
}

// Sustained growth, the mark of a recursion that repeated changes drive without end: at each
// change of coefficients at a tick, the state's free response against what its input can
// make (its size) is compared with the largest size of the changes before, fading by
// kRecentFade a change. A size kGrowth times that is a growth step; kGrowthSteps of them in
// the last eight changes with a size beyond kGrowthFloor start the state again from silence,
// well before the margin. Switching back and forth sets a new high on every other change at
// most, so a recursion that it drives up by kGrowth a cycle or more is caught at the first
// change past the floor once it has grown so on three cycles. One step of any size (an
// ordinary move, which then dies away) and switching that repeats the same sizes do not get
// there, nor do the new highs that noise through bounded switching sets now and then below
// the floor. The floor is the lowest that leaves every bounded case of a wide table of switched corners (saw and
// noise; low, high and band pass; resonances 0.3 to 1; steps 0.05 to 1; every 32 to 4096
// frames; low to high notes) exact, with a third to spare (32 resets noise through a band
// pass). The slow fade keeps the swings of an envelope's sweep within each cycle of its wave
// from counting as growth.
constexpr double kGrowth = 1.3;
constexpr double kRecentFade = 0.99;
constexpr double kGrowthFloor = 48.0;
constexpr int kGrowthSteps = 3;

// The held gain takes the new coefficients' own; the state's free response, and what the
// input can make through the held gain.
[[gnu::always_inline]] inline double filterStateReach(WordState& w, int tickSamples, double& limit) {
    setTickFade(w, tickSamples);
    w.heldGain = std::max(w.heldGain, w.bound.gain);
    limit = w.inputPeak * w.heldGain;
    const double reach = ringingReach(w);
    return reach;
}

[[gnu::always_inline]] inline void clearFilterState(WordState& w) { w.x1 = w.x2 = w.y1 = w.y2 = 0.0; }

// Where a word starts, with coefficients that may have moved since its last run: a state that
// would ring beyond the margin of what the input can make, or that is not finite, starts again
// from silence. A filter whose recursion stays bounded never gets there.
[[gnu::always_inline]] inline void guardFilterState(WordState& w, int tickSamples) {
    double limit;
    const double reach = filterStateReach(w, tickSamples, limit);
    if (reach <= kFilterStateMargin * limit) return;
    clearFilterState(w);
}

// New coefficients at a tick: the margin as where a word starts, and sustained growth. The
// growth steps outlast a reset, so a recursion that grows again is caught at the floor.
[[gnu::always_inline]] inline void guardFilterChange(WordState& w, int tickSamples) {
    double limit;
    const double reach = filterStateReach(w, tickSamples, limit);
    const double size = limit > 0.0 ? reach / limit : 0.0;
    const bool grew = size > kGrowth * w.recentSize;
    w.growthSteps = ((w.growthSteps << 1) | uint32_t(grew)) & 0xFFu;
    w.recentSize = std::max(size, w.recentSize * kRecentFade);
    const bool growing = grew && std::popcount(w.growthSteps) >= kGrowthSteps && size > kGrowthFloor;
    if (reach <= kFilterStateMargin * limit && !growing) return;
    clearFilterState(w);
    w.recentSize = 0.0;
}

// The set-ups a control tick ran, besides the amplitude that every tick sets.
// kNewFilterInputs comes with kNewFilter: the coefficients are to be computed from
// w.filterInputs, into w.filterRecord and the loop's state, for every lane ticking at the frame
// together.
enum TickResult : int { kNewGenerator = 1, kNewFilter = 2, kNewPan = 4, kNewFilterInputs = 8 };

// Runs a control tick at a frame; returns the TickResult bits of the set-ups it ran.
using TickFn = int (*)(void* context, int frame);

// Frames [begin, end) of one word for voices in lanes, one voice per lane: w[i], counter[i]
// (its control tick counter) and context[i] (what tick is called with) belong to lane i's
// voice. Each lane computes exactly what its voice computes alone. Lane i's chain and
// modulation samples follow lane 0's: w[i]->chain == w[0]->chain + i, and the same for mod.
using RunFn = void (*)(WordState* const* w, int begin, int end, int* counter, int tickLength, TickFn tick,
                       void* const* context);

// The kernel paths: the portable one (SSE2, one or two voices at a time) is the reference;
// the wide ones give bit-identical output with four or eight voices in the lanes.
enum class Path : int { Portable, Avx2, Avx512 };
constexpr int kMaxLanes = 8;

// The widest path this processor runs.
Path widestPath();
// The path the engine starts with: the widest, or what VELMORA_KERNEL (portable, avx2,
// avx512) asks for, where the processor has it (otherwise the widest it has below).
Path chosenPath();
// p, or the widest path below it that this processor runs.
Path availablePath(Path p);
const char* pathName(Path p);
// The number of voices that p runs in lanes at most.
int widestLanes(Path p);
// The widest number of lanes, at most n, that p has loops for.
int lanesAtMost(Path p, int n);
// True when routing words carry this stage set, so its words have loops.
bool hasLoops(uint32_t stageBits);
// The loop for a word's generator variant, stage set and interaction with `lanes` voices
// (1, 2, 4 or 8, as lanesAtMost gives) on path p; null for a stage set that no routing word
// carries.
RunFn select(Path p, int lanes, Gen g, uint32_t stageBits, Mix x);

}  // namespace kernel
}  // namespace velmora
