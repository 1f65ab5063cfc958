// Rows feeding the row above, chains into the row below, pan and output gain.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

constexpr int kSkip = 2000;  // past every attack

// Plays note 60 after letting every earlier note die away.
std::vector<float> play(EngineTest&, EngineRig& s, int frames = 8192) {
    render(s, {controller(0, 123, 0)}, 48000);
    return render(s, {noteOn(0, 60)}, frames).left;
}

class InteractionTest : public EngineTest {
protected:
    // Row 0 at note 60 and row 1 a fifth up, both pure sines.
    void twoRows() {
        sineRow(0);
        sineRow(1);
        set(1, kTransposeNote, 67.0f);
    }
    std::vector<float> alone(int row) {
        SetUp();
        twoRows();
        set(1 - row, kSignalType, 0.0f);
        return play(*this, *synth);
    }
};

TEST_F(InteractionTest, SigMixAddsTheRowBelow) {
    std::vector<float> top = alone(0), below = alone(1);
    SetUp();
    twoRows();
    set(1, kSigMix, 1.0f);
    std::vector<float> mixed = play(*this, *synth);
    for (size_t i = kSkip; i < mixed.size(); ++i) ASSERT_NEAR(mixed[i], top[i] + below[i], 2e-7) << i;
}

TEST_F(InteractionTest, RingModMultipliesByOnePlusTheRowBelow) {
    std::vector<float> top = alone(0), below = alone(1);  // below: o1 x 1 x gains
    SetUp();
    twoRows();
    set(1, kRingMod, 1.0f);
    std::vector<float> ring = play(*this, *synth);
    const double gain = kCentreGain / 9;
    for (size_t i = kSkip; i < ring.size(); ++i) {
        const double m = below[i] / gain;  // the modulator at its volume alone
        ASSERT_NEAR(ring[i], top[i] * (1 + m), 2e-6) << i;
    }
}

TEST_F(InteractionTest, FreqModReplacesThePitchRatio) {
    // A silent modulator leaves a ratio of exactly 1: the top row's finetune has no effect.
    twoRows();
    set(0, kFinetune, 1.0f);
    set(1, kPreVolume, 0.0f);
    set(1, kFreqMod, 1.0f);
    std::vector<float> out = play(*this, *synth, 22050);
    EXPECT_NEAR(zeroCrossingHz(out, kRate, kSkip, out.size()), noteHz(60), noteHz(60) * 5e-4);
    EXPECT_EQ(voice(0).rows[0].pitchRatio, 1.0);
    // A sounding modulator moves the pitch: the spectrum is no longer one sine.
    SetUp();
    twoRows();
    set(1, kPreVolume, 0.02f);
    set(1, kFreqMod, 1.0f);
    out = play(*this, *synth, 22050);
    EXPECT_GT(std::fabs(voice(0).rows[0].pitchRatio - 1.0), 0.0);
    EXPECT_LE(peak(out, kSkip), kCentreGain / 9 * 1.0001);
    EXPECT_GT(peak(out, kSkip), 0.5 * kCentreGain / 9);
}

TEST_F(InteractionTest, StackedSigMixHearsAllThreeRows) {
    std::vector<float> sum(8192, 0.0f);
    for (int r = 0; r < 3; ++r) {
        SetUp();
        sineRow(r);
        set(r, kTransposeNote, 60.0f + 4 * r);
        std::vector<float> one = play(*this, *synth);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += one[i];
    }
    SetUp();
    for (int r = 0; r < 3; ++r) {
        sineRow(r);
        set(r, kTransposeNote, 60.0f + 4 * r);
    }
    set(1, kSigMix, 1.0f);
    set(2, kSigMix, 1.0f);
    EXPECT_EQ(synth->routing().count, 3);
    std::vector<float> stacked = play(*this, *synth);
    for (size_t i = kSkip; i < stacked.size(); ++i) ASSERT_NEAR(stacked[i], sum[i], 3e-7) << i;
}

TEST_F(InteractionTest, TheTopRowWithAModeIsSilent) {
    sineRow(0);
    set(0, kSigMix, 1.0f);
    EXPECT_EQ(peak(play(*this, *synth)), 0.0);
    sineRow(1);
    EXPECT_GT(peak(play(*this, *synth)), 0.07);
}

TEST_F(InteractionTest, ChainedRowsReachTheOutputThroughTheRowBelow) {
    sineRow(0);
    set(0, kChain, 1.0f);
    set(1, kPostVolume, 0.5f);  // row 1 makes no sound of its own but filters and scales row 0
    set(1, kFilterType, 0.0f);
    std::vector<float> chained = play(*this, *synth);
    EXPECT_NEAR(peak(chained, kSkip), 0.5 * kCentreGain / 9, 1e-5);
    set(1, kPostVolume, 0.0f);
    EXPECT_EQ(peak(play(*this, *synth)), 0.0);
    // Rows 0 and 1 chained: only row 2 reaches the output.
    set(1, kPostVolume, 1.0f);
    set(1, kChain, 1.0f);
    set(2, kPan, 0.0f);
    render(*synth, {controller(0, 123, 0)}, 48000);
    Stereo out = render(*synth, {noteOn(0, 60)}, 8192);
    EXPECT_NEAR(peak(out.left, kSkip), 1.0 / 9, 1e-5);
    EXPECT_EQ(peak(out.right), 0.0);
}

TEST_F(EngineTest, PanAndVolumeScaleTheOutputs) {
    struct Case {
        float pan, volume;
        double left, right;
    };
    const Case cases[] = {
        {0.5f, 1.0f, kCentreGain / 9, kCentreGain / 9},
        {0.0f, 1.0f, 1.0 / 9, 0.0},
        {1.0f, 1.0f, 0.0, 1.0 / 9},
        {0.25f, 1.0f, std::sqrt(0.75) / 9, 0.5 / 9},
        {0.5f, 0.5f, 0.5 * kCentreGain / 9, 0.5 * kCentreGain / 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        SetUp();
        sineRow(0);
        set(0, kPan, c.pan);
        synth->setParameter(135, c.volume);
        Stereo out = render(*synth, {noteOn(0, 69)}, 8192);
        EXPECT_NEAR(peak(out.left, kSkip), c.left, 1e-5);
        EXPECT_NEAR(peak(out.right, kSkip), c.right, 1e-5);
        TearDown();
    }
}

TEST_F(EngineTest, PanModulationReachesTheGains) {
    sineRow(0);
    set(0, kPan, 0.0f);
    set(0, kModAmountFirst, 1.0f);
    set(0, kModSourceFirst, 7.0f);  // key velocity
    set(0, kModDestFirst, 7.0f);    // mix pan
    Stereo out = render(*synth, {noteOn(0, 69, 127)}, 8192);
    EXPECT_EQ(peak(out.left, kSkip), 0.0);
    EXPECT_NEAR(peak(out.right, kSkip), 1.0 / 9, 1e-5);
}

}  // namespace
}  // namespace velmora::test
