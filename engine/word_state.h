// What the engine and the per-sample loops of a routing word share: the generator variants,
// the stage sets, the interactions, the state a word's loop works on, and the choice of loop
// for a word and a number of voices in lanes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/routing.h"
#include "performance/voice.h"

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
constexpr uint32_t kSets[] = {kModulator, kChained, kOut, kChainThrough, kChainOut, kFilterOnly, kFilterOut};
constexpr int kCount = 7;
}  // namespace stages

// Everything a word's loop reads and writes for one voice, loaded at the word's start and
// stored back at its end; ticks refresh the set-up values between runs of the loop. The
// generator and filter parts are the voice record's own.
struct WordState : GeneratorState, FilterState, FilterCoefficients, StateParts<WordState> {
    // Buffers, indexed by the frame within the host block.
    float* left;
    float* right;
    double* chain;
    double* mod;
    const double* sine;  // 4096 entries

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

// Random integers 0..32767, one sequence per voice and row.
[[gnu::always_inline]] inline int nextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) & 0x7FFF);
}

// How far beyond what its recent coefficients can make of its input (input peak x held gain)
// a filter's state may ring before it counts as blown up. A coefficient change leaves a state
// that the new coefficients ring on from, and a stable recursion lets that ringing die away
// by itself, however far it first reaches: up to about 14 times for a saw and 120 times for
// noise, measured on steps of every size of frequency, type and resonance, sweeps by
// envelopes, slots and controllers. A recursion that repeated changes drive to grow without
// end passes the margin and starts again from silence.
constexpr double kFilterStateMargin = 256.0;

// New coefficients' decay over a control tick of `samples` samples, from below:
// decay^n >= 1 - n (1 - decay), so the held gain fades no faster than the state.
[[gnu::always_inline]] inline void setTickFade(WordState& w, int samples) {
    w.bound.tickFade = std::max(0.0, 1.0 - samples * (1.0 - w.bound.decay));
}

// The largest output the filter's state rings on to under its coefficients, left to itself.
[[gnu::always_inline]] inline double ringingReach(const WordState& w) {
    const FilterBound& f = w.bound;
    const double form = w.y1 * w.y1 + f.form1 * w.y1 * w.y2 + f.form2 * w.y2 * w.y2;
    return std::sqrt(std::max(form, 0.0)) * f.reach + f.tail * std::fabs(w.y2);
}

// Sustained growth, the mark of a recursion that repeated changes drive without end: at each
// change of coefficients at a tick, the state's reach against what its input can make (its
// size) is compared with the largest size of the changes before, fading by kRecentFade a
// change. A size kGrowth times that is a growth step; two in the last three changes with a
// size beyond kGrowthFloor start the state again from silence, well before the margin. One
// step of any size (an ordinary move, which then dies away) and switching that repeats the
// same sizes do not get there. The floor and the factor are the lowest that leave every
// bounded case of a wide table of switched corners (saw and noise; low, high and band pass;
// resonances 0.3 to 1; steps 0.05 to 1; every 32 to 4096 frames) as the margin alone leaves
// it: lower ones reset low-resonance switching, whose loose reach swings widely as its state
// builds up. The slow fade keeps the swings of an envelope's sweep within each cycle of its
// wave from counting as growth.
constexpr double kGrowth = 3.0;
constexpr double kRecentFade = 0.99;
constexpr double kGrowthFloor = 64.0;

// The held gain takes the new coefficients' own; the state's reach, and what the input can
// make through the held gain.
[[gnu::always_inline]] inline double filterStateReach(WordState& w, int tickSamples, double& limit) {
    setTickFade(w, tickSamples);
    w.heldGain = std::max(w.heldGain, w.bound.gain);
    limit = w.inputPeak * w.heldGain;
    const double reach = ringingReach(w);
    return reach;
}

[[gnu::always_inline]] inline void clearFilterState(WordState& w) { w.x1 = w.x2 = w.y1 = w.y2 = 0.0; }

// Where a word starts, with coefficients that may have moved since its last run (ticks
// between changes leave the state's reach within what the change found): a state that would
// ring beyond the margin of what the input can make, or that is not finite, starts again from
// silence. A filter whose recursion stays bounded never gets there.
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
    w.growthSteps = ((w.growthSteps << 1) | uint32_t(grew)) & 7u;
    w.recentSize = std::max(size, w.recentSize * kRecentFade);
    const bool growing = grew && (w.growthSteps & 6u) && size > kGrowthFloor;
    if (reach <= kFilterStateMargin * limit && !growing) return;
    clearFilterState(w);
    w.recentSize = 0.0;
}

// The set-ups a control tick ran, besides the amplitude that every tick sets.
enum TickResult : int { kNewGenerator = 1, kNewFilter = 2, kNewPan = 4 };

// Runs a control tick at a frame; returns the TickResult bits of the set-ups it ran.
using TickFn = int (*)(void* context, int frame);

// Frames [begin, end) of one word for voices in lanes, one voice per lane: w[i], counter[i]
// (its control tick counter) and context[i] (what tick is called with) belong to lane i's
// voice. Each lane computes exactly what its voice computes alone.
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
