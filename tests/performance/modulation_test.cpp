// The modulation matrix: totals, their tick refresh, and what reaches sounding notes.
#include <gtest/gtest.h>

#include "performance/modulation_matrix.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Sets one slot of a row through the host parameters. The amount is stored from 0 to 1 and acts as
// 2v - 1, so 1.0 gives +1, 0.75 gives +0.5 and 0.0 gives -1. Source and destination are passed as
// the plain enumerator values.
void slot(EngineTest& t, int row, int j, float amount, float source, float dest, EngineRig& s) {
    (void)t;
    s.setParameter(rowParamIndex(row, kModAmountFirst + j), amount);
    s.setParameter(rowParamIndex(row, kModSourceFirst + j), source);
    s.setParameter(rowParamIndex(row, kModDestFirst + j), dest);
}

TEST_F(EngineTest, WholeEvaluationAndTickRefresh) {
    slot(*this, 0, 0, 1.0f, kSrcModWheel, kDstSigPitch, *synth);
    slot(*this, 0, 1, 0.75f, kSrcModWheel, kDstSigPitch, *synth);  // two slots add up
    slot(*this, 0, 2, 0.0f, kSrcEnvRow2, kDstFilterFrequency, *synth);
    slot(*this, 0, 3, 1.0f, kSrcKeyVelocity, kDstEnvAttack, *synth);
    ModSourceTable sources = {};
    sources[kSrcModWheel] = 0.5;
    sources[kSrcEnvRow2] = 0.25;
    sources[kSrcKeyVelocity] = 1.0;
    ModulationTotals t;
    evaluateModulation(synth->modulation(0), 0, sources, t);
    // Amounts 1.0 and 0.75 act as 1 and 0.5, so the wheel at 0.5 gives 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(t.totals[kDstSigPitch], 0.5 * 1.0 + 0.5 * 0.5);
    EXPECT_DOUBLE_EQ(t.totals[kDstFilterFrequency], -0.25);
    // The block total leaves out what envelopes contribute. This destination's only slot follows
    // an envelope, so it stays at 0 while the full total is -0.25.
    EXPECT_DOUBLE_EQ(t.blockTotals[kDstFilterFrequency], 0.0);
    EXPECT_EQ(t.envelopeNeeded[0], 1);  // its own envelope, always
    EXPECT_EQ(t.envelopeNeeded[1], 1);
    EXPECT_EQ(t.envelopeNeeded[2], 0);
    EXPECT_EQ(t.envelopeGroups[1], kGroupFilter);
    EXPECT_EQ(t.timeDestinationUsed, 1);
    sources[kSrcEnvRow2] = 1.0;
    sources[kSrcModWheel] = 0.0;  // controllers are taken at the word's start, not on ticks
    // A refresh replaces the envelope's share and does not add to it: -1 x 1.0 gives -1.0, where
    // piling up would give -1.25. The pitch total keeps 0.75 although the wheel now reads 0.
    refreshModulation(sources, t);
    EXPECT_DOUBLE_EQ(t.totals[kDstFilterFrequency], -1.0);
    EXPECT_DOUBLE_EQ(t.totals[kDstSigPitch], 0.75);
}

// Each destination sums its slots from the last to the first, from 0, and the block totals
// join last: values whose sum depends on the order show it bit for bit, whether a word sums
// from a plan read once or the whole evaluation reads the slots itself.
TEST_F(EngineTest, SlotsSumFromTheLastToTheFirst) {
    slot(*this, 1, 0, 0.0f, kSrcEnvRow1, kDstFilterFrequency, *synth);  // amount -1
    slot(*this, 1, 1, 1.0f, kSrcEnvRow3, kDstFilterFrequency, *synth);
    slot(*this, 1, 2, 1.0f, kSrcEnvRow2, kDstFilterFrequency, *synth);
    slot(*this, 1, 3, 1.0f, kSrcModWheel, kDstFilterFrequency, *synth);
    ModSourceTable sources = {};
    sources[kSrcEnvRow1] = 1.0;
    sources[kSrcEnvRow3] = 1e-16;
    sources[kSrcEnvRow2] = 1.0;
    sources[kSrcModWheel] = 0.5;
    const double envelopes = ((0.0 + 1.0) + 1e-16) + -1.0;  // 0; the other way round 1.1e-16
    ModulationPlan plan;
    planModulation(synth->modulation(1), 1, plan);
    ModulationTotals fromPlan, whole;
    applyModulation(plan, sources, fromPlan);
    evaluateModulation(synth->modulation(1), 1, sources, whole);
    for (const ModulationTotals* t : {&fromPlan, &whole}) {
        EXPECT_EQ(t->blockTotals[kDstFilterFrequency], 0.5);
        EXPECT_EQ(t->totals[kDstFilterFrequency], envelopes + 0.5);
        EXPECT_EQ(t->totals[kDstSigPitch], 0.0);
        EXPECT_EQ(t->envSlotCount, 3);
        EXPECT_EQ(t->envSlotSource[0], kSrcEnvRow2);  // the last slot's first
    }
}

TEST_F(EngineTest, TheModWheelBendsASoundingNote) {
    sineRow(0);
    for (int j = 0; j < 4; ++j) slot(*this, 0, j, 1.0f, kSrcModWheel, kDstSigPitch, *synth);
    // The controller arrives halfway through a single render, so one sounding note is measured
    // before and after it. The second window starts 512 frames late to leave the change itself
    // out.
    Stereo out = render(*synth, {noteOn(0, 60), controller(22050, 1, 127)}, 44100);
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 2000, 22050), noteHz(60), noteHz(60) * 5e-4);
    const double up = noteHz(60) * std::pow(2.0, 4.0 / 12);  // four slots, four semitones
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 22050 + 512, 44100), up, up * 5e-4);
}

TEST_F(EngineTest, SlotsChangedWhileANoteSoundsReachItAtTheNextBlock) {
    sineRow(0);
    render(*synth, {noteOn(0, 60), controller(0, 1, 127)}, 8192);
    slot(*this, 0, 0, 1.0f, kSrcModWheel, kDstSigPitch, *synth);
    Stereo up = render(*synth, {}, 22050);
    const double semitone = noteHz(60) * std::pow(2.0, 1.0 / 12);
    EXPECT_NEAR(zeroCrossingHz(up.left, kRate, 2000, 22050), semitone, semitone * 5e-4);
    set(0, kModDestFirst, float(kDstNone));
    Stereo back = render(*synth, {}, 22050);
    EXPECT_NEAR(zeroCrossingHz(back.left, kRate, 2000, 22050), noteHz(60), noteHz(60) * 5e-4);
}

TEST_F(EngineTest, VelocityCanSilenceARow) {
    sineRow(0);
    // The slot adds to a volume factor of 1: velocity 127 gives 1 - 1 = 0, velocity 64 gives 1 -
    // 64/127, about 0.496.
    slot(*this, 0, 0, 0.0f, kSrcKeyVelocity, kDstSigVolume, *synth);  // amount -1
    Stereo loud = render(*synth, {noteOn(0, 60, 127)}, 8192);
    EXPECT_EQ(peak(loud.left), 0.0);
    render(*synth, {noteOff(0, 60)}, 44100);
    Stereo soft = render(*synth, {noteOn(0, 60, 64)}, 8192);
    EXPECT_NEAR(peak(soft.left, 4000), (1 - 64.0 / 127) * kCentreGain / 9, 1e-4);
}

TEST_F(EngineTest, AnEnvelopeOfAnotherRowIsAdvancedForTheSlot) {
    sineRow(0);
    slot(*this, 0, 0, 1.0f, kSrcEnvRow2, kDstSigPitch, *synth);
    set(1, kSustain, 1.0f);
    set(1, kAttack, 1.0f);
    // The sustain of 1 holds row 1's envelope at full level after the attack, so the pitch is
    // steady from frame 4000 on.
    Stereo out = render(*synth, {noteOn(0, 60)}, 22050);
    // Row 1 has no word of its own, yet its envelope ran to full level for row 0's slot.
    EXPECT_EQ(synth->routing().count, 1);
    EXPECT_EQ(voice(0).rows[1].envLevel, 1.0);
    const double up = noteHz(60) * std::pow(2.0, 1.0 / 12);
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 4000, 22050), up, up * 5e-4);
}

TEST_F(EngineTest, ASlotThatTurnsIntoAControllerSlotStopsFollowingTheEnvelope) {
    slot(*this, 0, 0, 1.0f, kSrcEnvRow1, kDstSigPitch, *synth);
    EXPECT_EQ(synth->modulation(0).slotEnvelope[0], kSrcEnvRow1);
    set(0, kModSourceFirst, float(kSrcModWheel));
    // Changing the source alone must clear the slot's envelope entry, or ticks would go on
    // refreshing it. The slot itself stays active.
    EXPECT_EQ(synth->modulation(0).slotEnvelope[0], 0);
    EXPECT_EQ(synth->modulation(0).slotActive[0], 1);
}

TEST_F(EngineTest, ModulatedAttackTimesHoldForTheVoice) {
    sineRow(0);
    set(0, kAttack, 0.0f);  // 3 s
    slot(*this, 0, 0, 1.0f, kSrcKeyVelocity, kDstEnvAttack, *synth);
    // 1024 frames are about 23 ms, under 1 % of an unmodulated 3 s attack, so stage 1 can only
    // come from the modulation.
    render(*synth, {noteOn(0, 60, 127)}, 1024);
    // Velocity 127 adds 1.0: the fastest attack, already over.
    EXPECT_GE(voice(0).rows[0].envStage, 1.0);
    EXPECT_NEAR(synth->envelope(0).attackRate, synth->envelope(0).rate(1.0, 1.0), 1e-15);  // module untouched
}

}  // namespace
}  // namespace velmora::test
