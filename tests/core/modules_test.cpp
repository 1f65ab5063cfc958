// What each module derives from its values when they change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/change_result.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Sets parameters through the effect and compares what the modules derive from them: gains, rates,
// modes, key ranges and modulation slots. Stored values are mostly fractions that a module scales
// and often truncates, so several cases sit just beside a step or outside the range. The final
// test covers the packed integers by which modules report what must be redrawn or rebuilt after a
// change.
TEST_F(SynthTest, PanGainsAreEqualPower) {
    struct { float value; double pan, left, right; } cases[] = {
        {0.5f, 0.5, std::sqrt(0.5), std::sqrt(0.5)},
        {1.5f, 1.0, 0.0, 1.0},
        {0.25f, 0.25, std::sqrt(0.75), 0.5},
        {-2.0f, 0.0, 1.0, 0.0},
    };
    for (auto c : cases) {
        synth->setParameter(rowParamIndex(1, kPan), c.value);
        const PanModule& p = synth->pan(1);
        EXPECT_DOUBLE_EQ(p.pan, c.pan) << c.value;
        EXPECT_DOUBLE_EQ(p.leftGain, c.left) << c.value;
        EXPECT_DOUBLE_EQ(p.rightGain, c.right) << c.value;
        EXPECT_EQ(p.dirty, 0);
    }
}

TEST_F(SynthTest, GlobalSettings) {
    // In the last three columns -1 means "not checked by this case", which the conditions in the
    // loop rely on.
    struct { int index; float value; double bendScale; int userController; double volume; } cases[] = {
        {136, 0.125f, 3.0 / 8192, -1, -1},
        {136, 1.0f, 24.0 / 8192, -1, -1},
        {136, 0.04f, 0.0, -1, -1},
        {138, 1.0f, -1, 127, -1},
        {138, 0.5f, -1, 63, -1},
        {135, 0.25f, -1, -1, 0.25},
    };
    for (auto c : cases) {
        synth->setParameter(c.index, c.value);
        const GlobalModule& g = synth->global();
        if (c.bendScale >= 0) {
            EXPECT_DOUBLE_EQ(g.bendScale, c.bendScale) << c.value;
        }
        if (c.userController >= 0) {
            EXPECT_EQ(g.userController, c.userController) << c.value;
        }
        if (c.volume >= 0) {
            EXPECT_DOUBLE_EQ(g.volume, c.volume);
        }
    }
}

TEST_F(SynthTest, SignalTypeRenamesWidthAndReadsByTruncation) {
    const int type = rowParamIndex(0, kSignalType), width = rowParamIndex(0, kWidth);
    // The value is scaled by 4 and truncated: 0.50001 gives 2.00004, type 2, while 0.49999 gives
    // 1.99996, type 1. Rounding would make both 2. The sample case stands before the noise case,
    // so the width's name must also change back.
    struct { float value; int type; const char* widthName; } cases[] = {
        {0.50001f, kSignalSaw, "sig width"}, {0.49999f, kSignalPulse, "sig width"},
        {1.0f, kSignalSample, "bit width"},  {0.75f, kSignalNoise, "sig width"},
        {0.0f, kSignalOff, "sig width"},
    };
    for (auto c : cases) {
        synth->setParameter(type, c.value);
        EXPECT_EQ(synth->signal(0).signalType, c.type) << c.value;
        EXPECT_EQ(paramName(width), c.widthName) << c.value;
        EXPECT_EQ(synth->signal(0).dirty, 1);
    }
}

TEST_F(SynthTest, MixButtonsSetTheMode) {
    auto press = [&](int local, float v) { synth->setParameter(rowParamIndex(1, local), v); };
    // Program 10 has its rows off, so no mix button is on before the first press.
    synth->setProgram(10);
    press(kFreqMod, 1);
    EXPECT_EQ(synth->signal(1).mixMode, kMixFreq);
    press(kRingMod, 1);  // on wins whatever the others show
    EXPECT_EQ(synth->signal(1).mixMode, kMixRing);
    press(kRingMod, 0);  // "freq mod" still on: the mode stays
    EXPECT_EQ(synth->signal(1).mixMode, kMixRing);
    press(kFreqMod, 0);  // all off
    EXPECT_EQ(synth->signal(1).mixMode, kMixNone);
}

TEST_F(SynthTest, KeyMappingFromHiddenValuesAndMarkers) {
    // Hidden entries hold note numbers themselves, not fractions of a range. The fraction is
    // dropped in the stored value too, so the host reads back 36, not 36.7.
    synth->setParameter(rowParamIndex(2, kKeyLow), 36.7f);
    synth->setParameter(rowParamIndex(2, kTransposeNote), 72.0f);
    const SignalModule& s = synth->signal(2);
    EXPECT_EQ(s.keyRangeLower, 36);
    EXPECT_EQ(s.transposeNote, 72);
    EXPECT_EQ(synth->getParameter(rowParamIndex(2, kKeyLow)), 36.0f);
    // The markers' descriptors follow the key mapping while running, so they can't be treated as
    // constants.
    EXPECT_EQ(synth->descriptor(rowParamIndex(2, kNoteRangeLower))->minimum, 36);
    EXPECT_EQ(synth->descriptor(rowParamIndex(2, kTranspose))->minimum, 72);

    EXPECT_FALSE(synth->noteLearnFlag);
    synth->setParameter(rowParamIndex(0, kNoteOfSample), 1.0f);
    EXPECT_TRUE(synth->noteLearnFlag);
    synth->setParameter(rowParamIndex(0, kNoteOfSample), 0.0f);
    EXPECT_TRUE(synth->noteLearnFlag);  // switching a marker off does not disarm learning
}

TEST_F(SynthTest, FilterSettings) {
    synth->setParameter(rowParamIndex(0, kFilterType), 0.66667f);
    EXPECT_EQ(synth->filter(0).filterType, kFilterHighPass);
    synth->setParameter(rowParamIndex(0, kChain), 1.0f);
    EXPECT_EQ(synth->filter(0).chain, 1);
}

TEST_F(SynthTest, EnvelopeRates) {
    EnvelopeModule& env = synth->envelope(0);
    synth->setParameter(rowParamIndex(0, kAttack), 1.0f);
    // At 1.0 the attack lasts 1/300 of three seconds, 441 samples at 44100. The rate is the step
    // per tick of 13 samples: 13 / 441, about 0.02948.
    EXPECT_NEAR(env.attackRate, 1.0 / (1.0 / 300 * 44100 * 3) * 13, 1e-12);
    EXPECT_NEAR(env.attackRate, 0.02948, 1e-5);
    synth->setParameter(rowParamIndex(0, kSustain), 0.25f);
    // Derived levels are not the stored values: sustain 0.25 becomes 0.5 here, and sine amount 0.5
    // becomes 0.25 below.
    EXPECT_DOUBLE_EQ(env.sustainLevel, 0.5);
    synth->setParameter(rowParamIndex(0, kSineAmount), 0.5f);
    EXPECT_DOUBLE_EQ(env.sineAmount, 0.25);
    synth->setParameter(rowParamIndex(0, kSynchronize), 1.0f);
    EXPECT_DOUBLE_EQ(env.sustainLevel, 0.5);  // toggling sync keeps the sustain level
    EXPECT_DOUBLE_EQ(env.syncTime(0.5), 1.0);  // k = 13: one beat at 60 bpm
}

TEST_F(SynthTest, SampleRateChangeFollowsIntoEnvelopeRates) {
    synth->setParameter(rowParamIndex(0, kAttack), 1.0f);
    synth->setSampleRate(48000.0f);
    EXPECT_EQ(synth->timing().tickLength, 14);
    // Both the rate and the tick length have changed: 14 / 480, about 0.02917. An attack rate left
    // over from 44100 would still be 0.02948.
    EXPECT_NEAR(synth->envelope(0).attackRate, 1.0 / (1.0 / 300 * 48000 * 3) * 14, 1e-12);
    synth->setSampleRate(0.0f);  // refused
    EXPECT_EQ(synth->timing().sampleRate, 48000.0);
}

TEST_F(SynthTest, ModulationSlots) {
    synth->setProgram(10);
    // Sets the three values of the second slot, hence the + 1, and returns its active flag once
    // all of them have been stored.
    auto slot = [&](float amount, float source, float dest) {
        synth->setParameter(rowParamIndex(0, kModAmountFirst + 1), amount);
        synth->setParameter(rowParamIndex(0, kModSourceFirst + 1), source);
        synth->setParameter(rowParamIndex(0, kModDestFirst + 1), dest);
        return synth->modulation(0).slotActive[1];
    };
    const ModulationModule& m = synth->modulation(0);
    EXPECT_EQ(slot(1.0f, 5.0f, 1.0f), 1);
    EXPECT_DOUBLE_EQ(m.slotAmount[1], 1.0);
    // Source 5 is no envelope, so this field is 0; the next case selects one, with 2.00001
    // truncated to 2.
    EXPECT_EQ(m.slotEnvelope[1], 0);
    EXPECT_EQ(slot(1.0f, 2.00001f, 1.0f), 1);
    EXPECT_EQ(m.slotEnvelope[1], kSrcEnvRow2);
    // Amount runs from -100 to 100 per cent, so the middle value 0.5 means no modulation.
    EXPECT_EQ(slot(0.5f, 5.0f, 1.0f), 0);    // amount 0
    EXPECT_EQ(slot(1.0f, 0.0f, 1.0f), 0);    // no source
    EXPECT_EQ(slot(1.0f, 5.0f, 0.0f), 0);    // no destination
    EXPECT_EQ(slot(1.0f, 16.0f, 1.0f), 0);   // outside the source table
    EXPECT_EQ(slot(1.0f, -1.0f, 1.0f), 0);
    EXPECT_EQ(slot(1.0f, 5.0f, 10.0f), 0);   // outside the destination table
    // Far too large for an int, so the range must be checked before the value is converted.
    EXPECT_EQ(slot(1.0f, 5.0f, 1e30f), 0);
    // The last call gave a valid source but a bad destination; an inactive slot clears both.
    EXPECT_EQ(m.slotSource[1], 0);
    EXPECT_EQ(m.slotDestination[1], 0);
    EXPECT_EQ(synth->getParameter(rowParamIndex(0, kModDestFirst + 1)), 1e30f);  // the value stays
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The packed change results the modules return, as the editor and the instrument read them.
TEST(ChangeResultTest, PackedResultsReadBackAsWritten) {
    // Bit 30 asks for a routing rebuild. Below it lie six 5-bit fields, lowest first, each holding
    // a number plus one so that 0 can mean empty. 329 is 9 + 10 * 32, which reads as 8 and 9. Both
    // 0 and -1 ask for nothing, although -1 has all its bits set.
    struct { int32_t packed; bool rebuild; std::vector<int> repaint; } cases[] = {
        {0, false, {}},
        {-1, false, {}},
        {13, false, {12}},
        {329, false, {8, 9}},
        {0x40000000, true, {}},
        {1453629670, true, {5, 6, 7, 8, 9, 10}},
        {1074182640, true, {15, 14, 13, 12}},
        {1073760884, true, {19, 18, 17}},
        {(3 << 5) | 0x40000000, true, {2}},  // an empty lowest field is skipped
    };
    for (const auto& c : cases) {
        const ChangeResult r = ChangeResult::decode(c.packed);
        EXPECT_EQ(r.rebuildRouting, c.rebuild) << c.packed;
        // Compares the first repaintCount entries and leaves out the rest of the array.
        EXPECT_EQ(std::vector<int>(r.repaint, r.repaint + r.repaintCount), c.repaint) << c.packed;
    }
    // The encoder writes what the decoder reads.
    EXPECT_EQ(rebuildResult({5, 6, 7, 8, 9, 10}), 1453629670);
    // The order of the list is kept, with the first number in the lowest field.
    EXPECT_EQ(rebuildResult({15, 14, 13, 12}), 1074182640);
    // The repaint form leaves bit 30 clear, so no rebuild is asked for.
    EXPECT_EQ(repaintResult({8, 9}), 329);
    EXPECT_EQ(repaintResult({12}), 13);
}

}  // namespace
}  // namespace velmora::test
