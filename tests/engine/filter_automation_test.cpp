// A resonant filter whose corner is automated in range, by the host between blocks or by MIDI
// controllers within them: the output stays finite and within 4x (12 dB) of the loudest steady
// setting of the same patch and note.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

constexpr int kNote = 48;
constexpr int64_t kFrames = 44100;  // one second

// The first factory program with its first row's low-pass filter at this resonance.
void resonantVelmo(EngineRig& synth, float resonance) {
    synth.setProgram(0);
    synth.setParameter(rowParamIndex(0, kFilterType), 0.33334f);
    synth.setParameter(rowParamIndex(0, kResonance), resonance);
}

double stereoPeak(const Stereo& s) { return std::max(peak(s.left), peak(s.right)); }

// Plays the note for a second; before every `every` frames the host sets the frequency to
// the next of `frequencies` in turn. Non-finite output counts as infinitely loud.
double automatedPeak(EngineRig& synth, const std::vector<float>& frequencies, int every) {
    std::vector<float> left(static_cast<size_t>(every)), right(static_cast<size_t>(every));
    synth.processEvents({{0, {0x90, kNote, 100}}});
    double loudest = 0;
    size_t step = 0;
    for (int64_t done = 0; done < kFrames; done += every) {
        synth.setParameter(rowParamIndex(0, kFrequency), frequencies[step++ % frequencies.size()]);
        float* outs[2] = {left.data(), right.data()};
        synth.render(outs, every);
        for (int i = 0; i < every; ++i) {
            if (!std::isfinite(left[size_t(i)]) || !std::isfinite(right[size_t(i)])) return INFINITY;
            loudest = std::max({loudest, double(std::fabs(left[size_t(i)])), double(std::fabs(right[size_t(i)]))});
        }
    }
    return loudest;
}

class FilterAutomationTest : public EngineTest {
protected:
    // The loudest of the steady frequencies 0, 0.02 .. 1 at this resonance.
    double loudestSteady(float resonance) {
        double loudest = 0;
        for (int k = 0; k <= 50; ++k) {
            SetUp();
            resonantVelmo(*synth, resonance);
            loudest = std::max(loudest, automatedPeak(*synth, {k * 0.02f}, 512));
            TearDown();
        }
        return loudest;
    }
};

TEST_F(FilterAutomationTest, HostStepsOfTheCornerStayWithinFourTimesTheLoudestSteadySetting) {
    const float resonances[] = {0.6f, 0.85f, 1.0f};
    const float steps[] = {0.05f, 0.3f, 1.0f};
    const int rates[] = {32, 512, 4096};  // frames between the host's changes
    for (float q : resonances) {
        const double steady = loudestSteady(q);
        ASSERT_GT(steady, 0.0);
        for (float step : steps)
            for (int every : rates) {
                SetUp();
                resonantVelmo(*synth, q);
                const double loudest = automatedPeak(*synth, {0.0f, step}, every);
                TearDown();
                EXPECT_LE(loudest, 4 * steady) << "resonance " << q << ", frequency 0 <-> " << step << " every "
                                               << every << " frames: " << loudest << " against " << steady;
            }
    }
}

// The same by the row's frequency controller (51) alone, jumping within blocks.
TEST_F(FilterAutomationTest, ControllerStepsOfTheCornerStayWithinFourTimesTheLoudestSteadySetting) {
    const double steady = loudestSteady(1.0f);
    std::vector<MidiAt> events = {noteOn(0, kNote, 100)};
    for (int64_t at = 0; at < kFrames; at += 300) events.push_back(controller(at, 51, (at / 300) % 2 ? 38 : 0));
    SetUp();
    resonantVelmo(*synth, 1.0f);
    const Stereo out = render(*synth, events, kFrames, 512);
    for (size_t i = 0; i < out.left.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]));
    EXPECT_LE(stereoPeak(out), 4 * steady);
}

}  // namespace
}  // namespace velmora::test
