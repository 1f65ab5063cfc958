// A resonant filter whose corner is automated in range, by the host between blocks or by MIDI
// controllers within them, rendered by the engine and by the plain per-sample loop that runs
// the same recursion with no guard. Where the plain loop stays bounded (finite, and its last
// five seconds no louder than four times its first five), the engine gives its samples. Where
// it grows without end, the engine's output stays finite, stops growing and stays within
// kBlowUpBound of the loudest steady setting of the same patch and note.
//
// The bound is not 4: switching that stays bounded peaks at 12 to 18 times the loudest steady
// setting in this table (and noise through other types at up to 280 times), and its states
// reach sizes that a blow-up here reaches only at 40 times or more; a guard that resets
// earlier also resets bounded switching, which must keep the recursion's samples. In its
// first cycles the worst row, resonance 1 with 0 <-> 0.3 every 4096 frames, is hardly told
// from the bounded rows at resonance 0.6 and 0.85: its peaks in the first six intervals of
// 4096 frames are 0.0004, 0.21, 1.5, 0.44, 12 and 3.9 times steady, theirs 0.0006 and 0.0005,
// 0.26 and 0.21, 2.1 and 0.78, 0.72 and 0.29, 7.5 and 10, 2.2 and 3.1; it passes their
// loudest (17.5) in the seventh and grows by 1.5 to 2.7 a cycle from there. It is told from
// them once it has grown so for three cycles past the guard's floor, at 970. The others
// reach 40 to 650 (controller 51 alone: 360).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_synth.h"
#include "core/params/catalogue/row_catalogue.h"
#include "tests/engine/side_by_side.h"

namespace velmora::test {
namespace {

using bench::BenchSynth;
using bench::kBlock;
using namespace rowlocal;

constexpr int kNote = 48;
constexpr int64_t kFrames = 10 * 44100;  // ten seconds
constexpr double kBlowUpBound = 1000.0;

// The first factory program with its first row's low-pass filter at this resonance.
void resonantVelmo(BenchSynth& s, float resonance, float frequency) {
    s.setProgram(0);
    s.setRowParam(0, kFilterType, 0.33334f);
    s.setRowParam(0, kResonance, resonance);
    s.setRowParam(0, kFrequency, frequency);
}

// Before the block that holds `frame`: the host sets the frequency, or controller 51 moves at
// its offset within the block.
struct Move {
    int64_t frame;
    float frequency;
    int controller = -1;
};

struct Outcome {
    // The loudest output of each half of the render, infinite once a sample is not finite.
    double earlierPeak = 0, laterPeak = 0;              // the plain loop's
    double engineEarlier = 0, engineLater = 0;          // the engine's
    int64_t firstDiffering = -1;
    double difference = 0;  // the largest between the engine's sample and the plain loop's
    double enginePeak() const { return std::max(engineEarlier, engineLater); }
    bool plainBounded() const { return std::isfinite(laterPeak) && laterPeak <= 4 * earlierPeak; }
    bool engineBounded() const { return std::isfinite(engineLater) && engineLater <= 4 * engineEarlier; }
};

double sizeOf(float v) { return std::isfinite(v) ? std::fabs(double(v)) : INFINITY; }

Outcome play(float resonance, const std::vector<Move>& moves, int block, int64_t frames = kFrames) {
    BenchSynth s;
    resonantVelmo(s, resonance, moves.empty() || moves[0].controller >= 0 ? 0.0f : moves[0].frequency);
    s.noteOn(kNote, 100, 0);
    s.deliverEvents();
    Outcome o;
    const auto changes = [&](int64_t at) {
        bool messages = false;
        for (const Move& m : moves) {
            if (m.frame < at || m.frame >= at + block) continue;
            if (m.controller < 0) {
                if (m.frame > 0) s.setRowParam(0, kFrequency, m.frequency);
            } else {
                s.message(0xB0, 51, m.controller, int(m.frame - at));
                messages = true;
            }
        }
        return messages;
    };
    renderSideBySide(s, block, frames, changes, [&](int64_t frame, float e, float p) {
        const bool earlier = 2 * frame < frames;
        double& half = earlier ? o.earlierPeak : o.laterPeak;
        double& engineHalf = earlier ? o.engineEarlier : o.engineLater;
        half = std::max(half, sizeOf(p));
        engineHalf = std::max(engineHalf, sizeOf(e));
        if (e == p) return;
        if (o.firstDiffering < 0) o.firstDiffering = frame;
        o.difference = std::max(o.difference, std::fabs(double(e) - double(p)));
    });
    return o;
}

// The loudest of the steady frequencies 0, 0.02 .. 1 at this resonance.
double loudestSteady(float resonance) {
    double loudest = 0;
    for (int k = 0; k <= 50; ++k) loudest = std::max(loudest, play(resonance, {{0, k * 0.02f}}, kBlock, 44100).enginePeak());
    return loudest;
}

// Bounded: the engine's samples are the plain loop's. Grown without end: finite, no louder in
// the last five seconds than four times the first five, and within the bound of the steady.
void expectGuarded(const std::string& what, const Outcome& o, double steady, int& blowUps) {
    const double ratio = o.enginePeak() / steady;
    if (o.plainBounded()) {
        // The plain loop rounds the second row's pulse, which this patch mixes into the first
        // row's filter, a little differently from the engine, with the guard or without it:
        // now and then a sample a unit apart in its last place, where a reset of the state
        // differs by a sizeable part of the peak. Bit for bit without that pulse:
        // filter_moves_test.
        const double peak = std::max(o.earlierPeak, o.laterPeak);
        EXPECT_LE(o.difference, 1e-6 * peak) << what << " (bounded): differs from frame " << o.firstDiffering
                                             << " by up to " << o.difference << " at a peak of " << peak << ", "
                                             << ratio << " x steady";
        return;
    }
    ++blowUps;
    EXPECT_TRUE(o.engineBounded()) << what << ": " << o.engineEarlier << " then " << o.engineLater;
    EXPECT_LE(ratio, kBlowUpBound) << what << " (grows without end): peak " << o.enginePeak() << ", " << ratio
                                   << " x the loudest steady setting " << steady;
}

// Resonances 0.6, 0.85 and 1 with the corner stepped 0 <-> 0.05, 0.3 or 1 every 32, 512 or
// 4096 frames: most of the larger steps make the recursion itself overflow within a second.
TEST(FilterAutomation, HostStepsOfTheCornerFollowTheRecursionOrStayGuarded) {
    int blowUps = 0;
    for (float q : {0.6f, 0.85f, 1.0f}) {
        const double steady = loudestSteady(q);
        ASSERT_GT(steady, 0.0);
        for (float step : {0.05f, 0.3f, 1.0f})
            for (int every : {32, 512, 4096}) {
                std::vector<Move> moves;
                for (int64_t at = 0, k = 0; at < kFrames; at += every, ++k) moves.push_back({at, k % 2 ? step : 0.0f});
                const Outcome o = play(q, moves, std::min(every, kBlock));
                expectGuarded("resonance " + std::to_string(q) + ", frequency 0 <-> " + std::to_string(step) +
                                  " every " + std::to_string(every),
                              o, steady, blowUps);
                EXPECT_GT(o.enginePeak(), 0.0);
            }
    }
    EXPECT_EQ(blowUps, 13);  // the recursion's own behaviour on this table
}

// The same by the row's frequency controller (51) alone, jumping within blocks, which drives
// the recursion to grow without end.
TEST(FilterAutomation, ControllerStepsOfTheCornerStayGuarded) {
    std::vector<Move> moves;
    for (int64_t at = 0; at < kFrames; at += 300) moves.push_back({at, 0.0f, (at / 300) % 2 ? 38 : 0});
    const Outcome o = play(1.0f, moves, kBlock);
    int blowUps = 0;
    expectGuarded("controller 51 at resonance 1", o, loudestSteady(1.0f), blowUps);
    EXPECT_EQ(blowUps, 1);
}

}  // namespace
}  // namespace velmora::test
