// Envelope timing, the sine swing, releases and tempo-synchronised times.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

constexpr int kTick = 14;  // samples between ticks at 44.1 kHz

TEST_F(EngineTest, AttackReachesFullLevelOnThe34thTick) {
    sineRow(0);
    const double rate = synth->envelope(0).attackRate;
    EXPECT_NEAR(rate, 0.02948, 1e-5);
    render(*synth, {noteOn(0, 60)}, 33 * kTick);  // ticks 1..33
    EXPECT_EQ(voice(0).rows[0].envStage, 0.0);
    EXPECT_NEAR(voice(0).rows[0].envLevel, 33 * rate, 1e-12);
    render(*synth, {}, kTick);  // tick 34
    EXPECT_EQ(voice(0).rows[0].envStage, 1.0);
    EXPECT_EQ(voice(0).rows[0].envLevel, 1.0);
}

TEST_F(EngineTest, ReleaseStartsAtTheFirstTickAtOrAfterTheNoteOff) {
    sineRow(0);
    set(0, kAttack, 0.0f);  // a slow attack, still running
    // Ticks at 0, 14, 28, 42: a note-off at 40 releases at 42.
    render(*synth, {noteOn(0, 60), noteOff(40, 60)}, 43);
    EXPECT_EQ(voice(0).rows[0].envStage, 3.0);

    // A note-off at 43 of a 50-frame block finds no tick there; the next block's first tick
    // (its frame 6) releases.
    SetUp();
    sineRow(0);
    set(0, kAttack, 0.0f);
    render(*synth, {noteOn(0, 60), noteOff(43, 60)}, 50);
    EXPECT_LT(voice(0).rows[0].envStage, 3.0);
    render(*synth, {}, 7);
    EXPECT_EQ(voice(0).rows[0].envStage, 3.0);
}

TEST_F(EngineTest, SustainAndItsSineSwing) {
    sineRow(0);
    set(0, kSustain, 0.25f);    // level 0.5
    set(0, kDecay, 0.0f);       // fastest decay
    set(0, kSineAmount, 1.0f);  // swing 0.5 each way
    set(0, kSineTime, 1.0f);    // fastest swing
    render(*synth, {noteOn(0, 60)}, 2000);
    double lo = 1, hi = 0;
    for (int t = 0; t < 400; ++t) {
        render(*synth, {}, kTick);
        const RowRecord& rec = voice(0).rows[0];
        ASSERT_GE(rec.envStage, 2.0);
        ASSERT_LT(rec.envStage, 3.0);
        lo = std::min(lo, rec.envLevel);
        hi = std::max(hi, rec.envLevel);
    }
    EXPECT_NEAR(lo, 0.0, 1e-3);
    EXPECT_NEAR(hi, 1.0, 1e-3);
}

TEST_F(EngineTest, ReleaseEndsTheVoice) {
    struct Case {
        float sustain;
        int framesAfterOff;  // enough for the release to end
    };
    for (Case c : {Case{0.0f, 64}, Case{1.0f, 44100}}) {
        SCOPED_TRACE(c.sustain);
        SetUp();
        sineRow(0);
        set(0, kSustain, c.sustain);
        set(0, kRelease, 0.0f);  // 10 ms
        render(*synth, {noteOn(0, 60)}, 4096);
        ASSERT_EQ(voiceCount(), 1);
        render(*synth, {noteOff(0, 60)}, c.framesAfterOff);
        EXPECT_EQ(voiceCount(), 0);
        Stereo after = render(*synth, {}, 256);
        EXPECT_EQ(peak(after.left), 0.0);
    }
}

TEST_F(EngineTest, TempoFromTheHostDrivesSynchronisedTimes) {
    sineRow(0);
    set(0, kDecay, 0.5f);
    set(0, kSustain, 0.25f);
    set(0, kSynchronize, 1.0f);
    const EnvelopeModule& env = synth->envelope(0);
    auto rateAt = [&](double v) { return (1 - 0.5) / ((v * v + 1.0 / 300) * kRate * 3.0) * 13; };
    EXPECT_DOUBLE_EQ(env.decayRate, rateAt(1.0));  // 60 bpm until a host says otherwise: k = 13, one beat

    Transport time;
    time.tempoKnown = true;
    time.tempo = 120;
    synth->transportAnswer = time;
    synth->processEvents(nullptr, 0);
    EXPECT_DOUBLE_EQ(env.decayRate, rateAt(0.5));

    time.tempoKnown = false;  // a tempo that is not known is not read
    time.tempo = 240;
    synth->transportAnswer = time;
    synth->processEvents(nullptr, 0);
    EXPECT_DOUBLE_EQ(env.decayRate, rateAt(0.5));
    synth->transportAnswer.reset();  // no time information at all
    synth->processEvents(nullptr, 0);
    EXPECT_DOUBLE_EQ(env.decayRate, rateAt(0.5));
    EXPECT_EQ(synth->timing().hostTempo, 120.0);
}

TEST_F(EngineTest, SynchronizeCountsAsOnFromOne) {
    set(0, kDecay, 0.5f);
    set(0, kSustain, 0.25f);
    const EnvelopeModule& env = synth->envelope(0);
    const double plain = env.decayRate;  // v = 0.5
    set(0, kSynchronize, 0.5f);
    EXPECT_FALSE(env.synchronized());
    EXPECT_DOUBLE_EQ(env.decayRate, plain);
    set(0, kSynchronize, 1.0f);  // one beat at 60 bpm: v = 1
    EXPECT_TRUE(env.synchronized());
    EXPECT_NE(env.decayRate, plain);
}

TEST_F(EngineTest, SyncTimesStepThroughTheDivisions) {
    set(0, kSynchronize, 1.0f);
    const EnvelopeModule& env = synth->envelope(0);
    struct { double t; double v; } cases[] = {
        {0.0, 1.5 / 4096}, {0.04, 1.0 / 4096}, {0.08, 2.0 / 3 / 4096}, {0.5, 1.0}, {12.0 / 26 + 1e-6, 1.5},
        {1.0, 4096.0 * 2 / 3},
    };
    for (auto c : cases) EXPECT_DOUBLE_EQ(env.syncTime(c.t), c.v) << c.t;
}

}  // namespace
}  // namespace velmora::test
