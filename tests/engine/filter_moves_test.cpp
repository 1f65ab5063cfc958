// Ordinary moves of a filter under held notes, by the host, by controllers and by modulation
// slots: the engine, with its guard against blown-up filter states, gives the samples of the
// plain per-sample loop that runs the same recursion with no guard, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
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

constexpr float kLowPass = 0.33334f, kHighPass = 0.66667f, kBandPass = 1.0f;
constexpr float kSaw = 0.5f, kNoise = 0.75f;

// What the host or the player does before the block that holds `frame`: a row parameter
// set by the host, or a channel message at its offset within the block.
struct Move {
    int64_t frame;
    int row = 0, local = 0;
    float value = 0;
    int status = 0, d1 = 0, d2 = 0;  // status 0: the parameter
};

Move param(int64_t frame, int local, float value, int row = 0) { return {frame, row, local, value}; }
Move message(int64_t frame, int status, int d1, int d2) { return {frame, 0, 0, 0, status, d1, d2}; }
Move bend(int64_t frame, int value) {  // -8192..8191
    const int raw = value + 8192;
    return message(frame, 0xE0, raw & 0x7F, raw >> 7);
}

struct Case {
    std::string what;
    std::function<void(BenchSynth&)> patch;
    std::vector<std::pair<int, int>> notes;  // note, velocity; all at frame 0
    std::vector<Move> moves;
    int64_t frames = 2 * 44100;
    int block = kBlock;
};

// Row 0 plays `generator` at width 0.5 through `type` at frequency f and resonance q.
std::function<void(BenchSynth&)> row0(float generator, float type, float f, float q) {
    return [=](BenchSynth& s) {
        s.setProgram(10);  // a new program: every row off
        s.setRowParam(0, kSignalType, generator);
        s.setRowParam(0, kWidth, 0.5f);
        s.setRowParam(0, kFilterType, type);
        s.setRowParam(0, kFrequency, f);
        s.setRowParam(0, kResonance, q);
        s.setRowParam(0, kAttack, 1.0f);
        s.setRowParam(0, kSustain, 1.0f);
    };
}

struct Outcome {
    int64_t firstDiffering = -1;
    double difference = 0, peak = 0;
    double earlierPeak = 0, laterPeak = 0;  // of the plain loop in the two halves of the case
    bool finite = true;                      // the plain loop's output
};

// The case rendered by the engine and by the plain loop, compared sample for sample.
Outcome compare(const Case& c) {
    BenchSynth s;
    c.patch(s);
    for (auto [note, velocity] : c.notes) s.noteOn(note, velocity, 0);
    s.deliverEvents();
    const int block = c.block;
    Outcome o;
    const auto changes = [&](int64_t at) {
        bool messages = false;
        for (const Move& m : c.moves) {
            if (m.frame < at || m.frame >= at + block) continue;
            if (m.status == 0) {
                s.setRowParam(m.row, m.local, m.value);
            } else {
                s.message(m.status, m.d1, m.d2, int(m.frame - at));
                messages = true;
            }
        }
        return messages;
    };
    renderSideBySide(s, block, c.frames, changes, [&](int64_t frame, float e, float p) {
        const double size = std::fabs(p);
        o.finite = o.finite && std::isfinite(size);
        o.peak = std::max(o.peak, size);
        double& half = 2 * frame < c.frames ? o.earlierPeak : o.laterPeak;
        half = std::max(half, size);
        if (std::memcmp(&e, &p, sizeof(float)) == 0) return;
        if (o.firstDiffering < 0) o.firstDiffering = frame;
        o.difference = std::max(o.difference, std::fabs(double(e) - double(p)));
    });
    return o;
}

void expectSameAsThePlainLoop(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome o = compare(c);
        EXPECT_EQ(o.firstDiffering, -1) << c.what << ": differs from frame " << o.firstDiffering << " by up to "
                                        << o.difference << " at a peak of " << o.peak;
        EXPECT_GT(o.peak, 0.0) << c.what << " is silent";
    }
}

// Steps between frequencies of every size, up and down, at resonances from none to high,
// from a settled filter, at two moments of the note's cycle.
TEST(FilterMoves, FrequencyStepsFollowTheRecursion) {
    const float frequencies[] = {0.0f, 0.0331f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    std::vector<Case> cases;
    for (float q : {0.0f, 0.3f, 0.6f, 0.9f})
        for (float from : frequencies)
            for (float to : frequencies) {
                if (from == to) continue;
                for (int64_t at : {11 * kBlock, 13 * kBlock})
                    cases.push_back({"saw, resonance " + std::to_string(q) + ", frequency " + std::to_string(from) +
                                         " -> " + std::to_string(to) + " at " + std::to_string(at),
                                     row0(kSaw, kLowPass, from, q), {{55, 100}}, {param(at, kFrequency, to)}, 44100});
            }
    expectSameAsThePlainLoop(cases);
}

// The same for noise through each type, whose steep input leaves the steepest states behind.
TEST(FilterMoves, FrequencyStepsOfNoiseFollowTheRecursion) {
    std::vector<Case> cases;
    for (float generator : {kNoise})
        for (float type : {kLowPass, kHighPass, kBandPass})
            for (float q : {0.0f, 0.5f, 0.9f})
                for (auto [from, to] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}, {0.6f, 0.0331f}, {0.3f, 0.0f}}) {
                    cases.push_back({"generator " + std::to_string(generator) + ", type " + std::to_string(type) +
                                         ", resonance " + std::to_string(q) + ", frequency " + std::to_string(from) +
                                         " -> " + std::to_string(to),
                                     row0(generator, type, from, q), {{48, 127}}, {param(12 * kBlock, kFrequency, to)},
                                     44100});
                }
    expectSameAsThePlainLoop(cases);
}

// Filter type and resonance changes under a held note, and the first report's case: a saw
// through a low pass at 0.6, resonance 0.3, whose frequency goes to 0.0331 at frame 2816.
TEST(FilterMoves, TypeAndResonanceChangesFollowTheRecursion) {
    std::vector<Case> cases;
    cases.push_back({"first report",
                     [](BenchSynth& s) {
                         s.setProgram(4);  // a new program
                         s.setRowParam(0, kSignalType, 0.50001f);
                         s.setRowParam(0, kWidth, 0.5f);
                         s.setRowParam(0, kFilterType, kLowPass);
                         s.setRowParam(0, kFrequency, 0.6f);
                         s.setRowParam(0, kResonance, 0.3f);
                     },
                     {{55, 100}},
                     {param(2816, kFrequency, 0.0331f)}});
    const float types[] = {kLowPass, kHighPass, kBandPass};
    for (float from : types)
        for (float to : types) {
            if (from == to) continue;
            for (float f : {0.05f, 0.5f, 0.9f})
                cases.push_back({"type " + std::to_string(from) + " -> " + std::to_string(to) + " at " + std::to_string(f),
                                 row0(kSaw, from, f, 0.7f), {{55, 100}}, {param(11 * kBlock, kFilterType, to)}, 44100});
        }
    for (auto [from, to] : {std::pair{0.0f, 0.9f}, {0.9f, 0.0f}, {0.2f, 0.7f}, {0.7f, 0.2f}, {0.5f, 1.0f}})
        for (float f : {0.0331f, 0.3f, 0.7f})
            cases.push_back({"resonance " + std::to_string(from) + " -> " + std::to_string(to) + " at " + std::to_string(f),
                             row0(kSaw, kLowPass, f, from), {{55, 100}}, {param(11 * kBlock, kResonance, to)}, 44100});
    // Several moves in turn, each after the last has settled, and a type switched off and on.
    cases.push_back({"steps in turn", row0(kSaw, kLowPass, 0.8f, 0.6f), {{55, 100}},
                     {param(10 * kBlock, kFrequency, 0.1f), param(60 * kBlock, kFrequency, 0.9f),
                      param(110 * kBlock, kFrequency, 0.0331f), param(160 * kBlock, kResonance, 0.9f),
                      param(210 * kBlock, kFilterType, kHighPass), param(260 * kBlock, kFrequency, 0.5f)}});
    cases.push_back({"off and on", row0(kSaw, kLowPass, 0.7f, 0.8f), {{55, 100}},
                     {param(20 * kBlock, kFilterType, 0.0f), param(30 * kBlock, kFrequency, 0.1f),
                      param(40 * kBlock, kFilterType, kLowPass)}});
    expectSameAsThePlainLoop(cases);
}

// Frequency and resonance driven by the row's envelope and by slots from the keys, the pitch
// wheel and the modulation wheel, with negative amounts too, for two voices; and row 0's
// frequency controller (51) stepping within blocks.
TEST(FilterMoves, SweepsByEnvelopesSlotsAndControllersFollowTheRecursion) {
    auto slot = [](BenchSynth& s, int k, float amount, float source, float destination) {
        s.setRowParam(0, kModAmountFirst + k, amount);
        s.setRowParam(0, kModSourceFirst + k, source);
        s.setRowParam(0, kModDestFirst + k, destination);
    };
    std::vector<Case> cases;
    for (float q : {0.2f, 0.6f, 0.9f})
        for (float amount : {0.0f, 0.25f, 0.75f, 1.0f})  // -1, -0.5, +0.5, +1
            for (float decay : {0.2f, 0.8f})
                cases.push_back({"envelope sweep, resonance " + std::to_string(q) + ", amount " + std::to_string(amount) +
                                     ", decay " + std::to_string(decay),
                                 [=](BenchSynth& s) {
                                     row0(kSaw, kLowPass, 0.5f, q)(s);
                                     s.setRowParam(0, kAttack, 0.9f);
                                     s.setRowParam(0, kDecay, decay);
                                     s.setRowParam(0, kSustain, 0.3f);
                                     slot(s, 0, amount, float(kSrcEnvRow1), float(kDstFilterFrequency));
                                 },
                                 {{55, 100}}, {}});
    for (float q : {0.3f, 0.8f})
        cases.push_back({"slots from negative amounts, resonance " + std::to_string(q),
                         [=](BenchSynth& s) {
                             row0(kSaw, kLowPass, 0.7f, q)(s);
                             slot(s, 0, 0.1f, float(kSrcKeyVelocity), float(kDstFilterFrequency));
                             slot(s, 1, 0.3f, float(kSrcModWheel), float(kDstFilterFrequency));
                             slot(s, 2, 0.2f, float(kSrcPitchBend), float(kDstFilterResonance));
                             slot(s, 3, 0.35f, float(kSrcEnvRow1), float(kDstFilterFrequency));
                         },
                         {{55, 100}, {62, 60}},
                         {bend(2000, 5000), message(3000, 0xB0, 1, 90), bend(20000, -7000), message(30000, 0xB0, 1, 0),
                          message(40000, 0xB0, 1, 127)}});
    cases.push_back({"the mod wheel pulls the corner down, velocity and key lower it",
                     [=](BenchSynth& s) {
                         row0(kSaw, kLowPass, 0.8f, 0.5f)(s);
                         slot(s, 0, 0.0f, float(kSrcModWheel), float(kDstFilterFrequency));
                         slot(s, 1, 0.25f, float(kSrcKeyVelocity), float(kDstFilterFrequency));
                         slot(s, 2, 0.3f, float(kSrcKeyPitch), float(kDstFilterResonance));
                         slot(s, 3, 0.2f, float(kSrcPitchBend), float(kDstFilterFrequency));
                     },
                     {{55, 100}, {62, 60}},
                     {bend(2000, 5000), message(3000, 0xB0, 1, 90), message(20000, 0xB0, 1, 10)}});
    std::vector<Move> controller;
    for (int64_t at = 300; at < 88200; at += 4100) controller.push_back(message(at, 0xB0, 51, (at / 4100) % 2 ? 20 : 90));
    for (float q : {0.0f, 0.5f, 0.9f})
        cases.push_back({"controller 51 steps, resonance " + std::to_string(q), row0(kSaw, kLowPass, 0.5f, q),
                         {{55, 100}, {62, 60}}, controller});
    expectSameAsThePlainLoop(cases);
}

// The host's table of corner steps, 0 <-> step every so many frames for ten seconds, for a
// saw and for noise through each filter type: where the recursion itself stays bounded (the
// plain loop neither overflows nor grows from the first five seconds to the last), the engine
// gives its samples, however loud the switching makes them (noise through a band pass at
// resonance 0.3 reaches 280 times its loudest steady setting). Where it grows without end,
// the engine's guard takes over (filter_automation_test).
TEST(FilterMoves, HostCornerStepsThatStayBoundedFollowTheRecursion) {
    int bounded = 0;
    for (float generator : {kSaw, kNoise})
        for (float type : {kLowPass, kHighPass, kBandPass})
            for (float q : {0.3f, 0.6f, 0.85f, 1.0f})
                for (float step : {0.05f, 0.3f, 1.0f})
                    for (int every : {32, 512, 4096}) {
                        Case c{"generator " + std::to_string(generator) + ", type " + std::to_string(type) +
                                   ", resonance " + std::to_string(q) + ", frequency 0 <-> " + std::to_string(step) +
                                   " every " + std::to_string(every),
                               row0(generator, type, 0.0f, q),
                               {{48, 100}},
                               {},
                               10 * 44100,
                               std::min(every, kBlock)};
                        for (int64_t at = every, k = 1; at < c.frames; at += every, ++k)
                            c.moves.push_back(param(at, kFrequency, k % 2 ? step : 0.0f));
                        const Outcome o = compare(c);
                        if (!o.finite || o.laterPeak > 4 * o.earlierPeak) continue;  // a blow-up
                        ++bounded;
                        EXPECT_EQ(o.firstDiffering, -1) << c.what << ": differs from frame " << o.firstDiffering
                                                        << " by up to " << o.difference << " at a peak of " << o.peak;
                    }
    EXPECT_GE(bounded, 100);  // of 216; the small steps at least
}

}  // namespace
}  // namespace velmora::test
