// Program switching, store-back of live values, names and copies.
#include <gtest/gtest.h>

#include <cstring>

#include "core/params/catalogue/row_catalogue.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

std::string indexedName(SynthTest&, SynthEffect& s, int index) {
    char text[256] = {};
    // The marker keeps a refused index apart from a program whose name is empty.
    return s.getProgramNameIndexed(0, index, text) ? std::string(text) : std::string("<none>");
}

TEST_F(SynthTest, StartsOnProgramZeroWithItsValues) {
    EXPECT_EQ(dispatch(vst::effGetProgram), 0);
    for (int i = 0; i < kNumParams; ++i) {
        // Keys have no place in a program's record, so valueOf() is asked from kGlobalFirst on and
        // the keys must read 0.
        float expected = i < kGlobalFirst ? 0.0f : synth->program(0).valueOf(i);
        ASSERT_EQ(synth->getParameter(i), expected) << i;
    }
    // The loop compares the synth with its own record. This fixed number also ties the record to
    // the factory's value.
    EXPECT_FLOAT_EQ(synth->getParameter(139), 0.50001f);
    // The engine's derived settings must already be in place after construction, with no
    // setProgram() call before.
    EXPECT_EQ(synth->signal(0).signalType, kSignalSaw);
    EXPECT_EQ(synth->signal(1).signalType, kSignalPulse);
    EXPECT_EQ(synth->signal(1).mixMode, kMixSig);
    EXPECT_EQ(synth->filter(0).filterType, kFilterLowPass);
}

TEST_F(SynthTest, NamesAfterConstruction) {
    // A program without a name of its own is called by its index plus one, in two digits: index 4
    // is program 05, and the last, 32, is program 33.
    const char* expected[] = {"Velmo", "Simple FM", "Simple RM", "LP Filter", "program 05"};
    for (int p = 0; p < 5; ++p) EXPECT_EQ(indexedName(*this, *synth, p), expected[p]);
    EXPECT_EQ(indexedName(*this, *synth, 32), "program 33");
    EXPECT_EQ(indexedName(*this, *synth, 33), "<none>");
    EXPECT_EQ(indexedName(*this, *synth, -1), "<none>");
    synth->setProgram(2);
    EXPECT_EQ(indexedName(*this, *synth, 0), "Velmo");  // independent of the current program
}

TEST_F(SynthTest, NewProgramValues) {
    synth->setProgram(10);
    struct { int index; float value; } cases[] = {
        {133, 0.0f}, {135, 1.0f}, {136, 0.125f}, {140, 0.5f}, {147, 1.0f}, {1253, 127.0f}, {1254, 60.0f},
        {1255, 60.0f}, {682, 1.0f}, {693, 0.5f}, {697, 0.5f}, {698, 0.0f}, {703, 0.5f}, {710, 0.5f},
        {711, 0.0f}, {1869, 0.5f}, {141, 0.0f}, {162, 0.0f},
    };
    for (auto c : cases) EXPECT_EQ(synth->getParameter(c.index), c.value) << c.index;
    for (int r = 0; r < kNumRows; ++r)
        for (int j = 0; j < kModSlots; ++j) EXPECT_EQ(synth->modulation(r).slotActive[j], 0);
}

TEST_F(SynthTest, SettingTheCurrentProgramChangesNothing) {
    synth->setParameter(60, 1.0f);   // a lit key
    synth->setParameter(680, 0.9f);  // a live edit
    // Choosing the current program must not reload it. A reload would darken key 60 and put the
    // stored value over the edit.
    synth->setProgram(0);
    EXPECT_EQ(synth->getParameter(60), 1.0f);
    EXPECT_EQ(synth->getParameter(680), 0.9f);
    // Numbers out of range are ignored in the same way; 33 is the first one past the end.
    for (int p : {33, -1, 1000}) {
        synth->setProgram(p);
        EXPECT_EQ(synth->getProgram(), 0);
        EXPECT_EQ(synth->getParameter(60), 1.0f);
    }
}

TEST_F(SynthTest, LiveEditsAreStoredBackOnSwitch) {
    synth->setParameter(60, 1.0f);
    synth->setParameter(680, 0.9f);
    // The switch first stores the live values into program 0, then loads program 1. In the other
    // order the edit would be lost.
    synth->setProgram(1);
    EXPECT_EQ(synth->getParameter(60), 0.0f);  // keys go dark on every switch
    // Program 1 has its own value for this parameter, so the edit does not leak into it.
    EXPECT_FLOAT_EQ(synth->getParameter(680), 0.0f);
    synth->setProgram(0);
    EXPECT_EQ(synth->getParameter(680), 0.9f);
    EXPECT_EQ(synth->program(0).valueOf(680), 0.9f);
}

TEST_F(SynthTest, CopyProgramTakesTheRecordAsLoaded) {
    synth->setParameter(680, 0.9f);
    EXPECT_EQ(dispatch(vst::effCopyProgram, 5), 1);
    EXPECT_STREQ(synth->program(5).name, "Velmo");
    // The edit lives in the current values until a switch stores it, and the copy is taken from
    // the record, so 0.43173 arrives and not 0.9.
    EXPECT_FLOAT_EQ(synth->program(5).valueOf(680), 0.43173f);  // not the live edit
    EXPECT_EQ(memcmp(synth->program(5).values, synth->program(0).values, sizeof synth->program(0).values), 0);
    // The index is the program copied to, and 0 reports that it does not exist.
    EXPECT_EQ(dispatch(vst::effCopyProgram, 33), 0);
    EXPECT_EQ(dispatch(vst::effCopyProgram, -1), 0);
}

TEST_F(SynthTest, ProgramNamesAreBounded) {
    char name[] = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
    dispatch(vst::effSetProgramName, 0, 0, name);
    char text[256];
    // The buffer is filled with a visible letter so that a write past the name's end can be seen.
    memset(text, 'X', sizeof text);
    dispatch(vst::effGetProgramName, 0, 0, text);
    // Of the 30 characters 23 are kept, a to w, and the closing zero takes the last of the 24
    // bytes.
    EXPECT_STREQ(text, "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(text[24], 'X');  // nothing written past the 24-byte buffer
    EXPECT_EQ(dispatch(vst::effSetProgramName, 0, 0, nullptr), 0);
}

TEST_F(SynthTest, FactoryProgramsReadAsDesigned) {
    synth->setProgram(1);  // Simple FM
    EXPECT_EQ(synth->signal(1).mixMode, kMixFreq);
    EXPECT_EQ(synth->modulation(1).slotActive[0], 1);
    EXPECT_EQ(synth->modulation(1).slotDestination[0], kDstSigVolume);
    EXPECT_EQ(synth->routing().count, 2);
    synth->setProgram(2);  // Simple RM
    EXPECT_EQ(synth->signal(1).mixMode, kMixRing);
    // Program 1 was loaded just before, so this and the ring mode also show that its settings do
    // not linger.
    EXPECT_EQ(synth->modulation(0).slotActive[0], 0);
    synth->setProgram(3);  // LP Filter
    EXPECT_EQ(synth->signal(0).signalType, kSignalPulse);
    // Row 1's first slot takes row 2's envelope to the filter frequency, so a row can be modulated
    // from another row.
    EXPECT_EQ(synth->modulation(0).slotEnvelope[0], kSrcEnvRow2);
    EXPECT_EQ(synth->modulation(0).slotDestination[0], kDstFilterFrequency);
}

// A program change settles every modulation slot from its own menus, whatever the previous
// program's slots were.
TEST_F(SynthTest, ProgramChangeSettlesSlotsFromTheNewProgram) {
    // Program 3 comes first because its first slot is active with a destination set, which gives
    // the next change something to clear.
    synth->setProgram(3);
    EXPECT_EQ(synth->modulation(0).slotActive[0], 1);
    synth->setProgram(10);
    EXPECT_EQ(synth->modulation(0).slotActive[0], 0);
    // The destination is reset along with the active flag, so no old target is left in an unused
    // slot.
    EXPECT_EQ(synth->modulation(0).slotDestination[0], 0);
}

}  // namespace
}  // namespace velmora::test
