// A resonant filter whose corner is automated in range, by the host between blocks or by MIDI
// controllers within them, in ways that drive its recursion to grow without end: the output
// stays finite and stops growing. Where the recursion stays bounded the output is its own
// (filter_moves_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

constexpr int kNote = 48;
constexpr int64_t kFrames = 10 * 44100;  // ten seconds

// The first factory program with its first row's low-pass filter at this resonance.
void resonantVelmo(EngineRig& synth, float resonance) {
    synth.setProgram(0);
    synth.setParameter(rowParamIndex(0, kFilterType), 0.33334f);
    synth.setParameter(rowParamIndex(0, kResonance), resonance);
}

// The loudest output of the first and of the second half of a render; infinite once a sample
// is not finite.
struct Halves {
    double earlier = 0, later = 0;

    void take(int64_t frame, float left, float right) {
        double& half = 2 * frame < kFrames ? earlier : later;
        const double size = std::max(std::fabs(double(left)), std::fabs(double(right)));
        half = std::isfinite(size) ? std::max(half, size) : INFINITY;
    }
    // Finite, and the second half no louder than four times the first.
    bool bounded() const { return std::isfinite(earlier) && std::isfinite(later) && later <= 4 * earlier; }
};

// Plays the note for ten seconds; before every `every` frames the host sets the frequency to
// the next of `frequencies` in turn.
Halves automatedPeaks(EngineRig& synth, const std::vector<float>& frequencies, int every) {
    std::vector<float> left(static_cast<size_t>(every)), right(static_cast<size_t>(every));
    synth.processEvents({{0, {0x90, kNote, 100}}});
    Halves h;
    size_t step = 0;
    for (int64_t done = 0; done < kFrames; done += every) {
        synth.setParameter(rowParamIndex(0, kFrequency), frequencies[step++ % frequencies.size()]);
        float* outs[2] = {left.data(), right.data()};
        synth.render(outs, every);
        for (int i = 0; i < every; ++i) h.take(done + i, left[size_t(i)], right[size_t(i)]);
    }
    return h;
}

class FilterAutomationTest : public EngineTest {};

// Resonances 0.6, 0.85 and 1 with the corner stepped 0 <-> 0.05, 0.3 or 1 every 32, 512 or
// 4096 frames: most of the larger steps make the recursion itself overflow within a second.
TEST_F(FilterAutomationTest, HostStepsOfTheCornerNeverRunAway) {
    for (float q : {0.6f, 0.85f, 1.0f})
        for (float step : {0.05f, 0.3f, 1.0f})
            for (int every : {32, 512, 4096}) {
                SetUp();
                resonantVelmo(*synth, q);
                const Halves h = automatedPeaks(*synth, {0.0f, step}, every);
                TearDown();
                EXPECT_TRUE(h.bounded()) << "resonance " << q << ", frequency 0 <-> " << step << " every " << every
                                         << " frames: " << h.earlier << " then " << h.later;
                EXPECT_GT(h.earlier, 0.0);
            }
}

// The same by the row's frequency controller (51) alone, jumping within blocks.
TEST_F(FilterAutomationTest, ControllerStepsOfTheCornerNeverRunAway) {
    std::vector<MidiAt> events = {noteOn(0, kNote, 100)};
    for (int64_t at = 0; at < kFrames; at += 300) events.push_back(controller(at, 51, (at / 300) % 2 ? 38 : 0));
    resonantVelmo(*synth, 1.0f);
    const Stereo out = render(*synth, events, kFrames, 512);
    Halves h;
    for (size_t i = 0; i < out.left.size(); ++i) h.take(int64_t(i), out.left[i], out.right[i]);
    EXPECT_TRUE(h.bounded()) << h.earlier << " then " << h.later;
}

}  // namespace
}  // namespace velmora::test
