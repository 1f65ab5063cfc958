// Every stored change reaches its module through the editor object, window open or not.
#include <gtest/gtest.h>

#include "core/params/catalogue/row_catalogue.h"
#include "editor/synth_editor.h"
#include "engine/routing.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Changes parameters and programs as a host would, then reads the module state, the routing words
// and the current program to see whether the change arrived. The routing and menu tests start from
// program 10, whose rows are all off, so the results come from the values they set. With the
// window closed, changes must still take effect; opening it must apply the stored values again.
TEST_F(SynthTest, MenuChangesReachTheModuleWithTheWindowClosed) {
    synth->setProgram(10);
    ASSERT_FALSE(synth->editor()->isOpen());
    synth->setParameter(rowParamIndex(0, kModAmountFirst), 1.0f);
    synth->setParameter(rowParamIndex(0, kModDestFirst), 1.0f);
    synth->setParameter(rowParamIndex(0, kModSourceFirst), 5.0f);
    EXPECT_EQ(synth->modulation(0).slotActive[0], 1);
    EXPECT_EQ(synth->modulation(0).slotSource[0], kSrcModWheel);
}

TEST_F(SynthTest, RoutingFollowsHostChangesWithTheWindowClosed) {
    synth->setProgram(10);  // all rows off
    // Even with all rows off, the list holds one word.
    EXPECT_EQ(synth->routing().count, 1);
    synth->setParameter(rowParamIndex(0, kSignalType), 0.5f);
    EXPECT_EQ(synth->routing().words[0], 0x8700u);
    synth->setParameter(rowParamIndex(1, kSignalType), 0.5f);
    synth->setParameter(rowParamIndex(1, kFreqMod), 1.0f);
    EXPECT_EQ(synth->routing().count, 2);
    EXPECT_EQ(synth->routing().words[1], 0x1700u);
    synth->setParameter(rowParamIndex(0, kChain), 1.0f);
    EXPECT_EQ(synth->routing().words[1], 0x1300u);
    synth->setParameter(rowParamIndex(2, kFilterType), 0.4f);
    // Looks at the last word through count, so the check doesn't depend on how many words come
    // before it.
    EXPECT_EQ(synth->routing().words[synth->routing().count - 1], 0x8702u);
}

// A program number beyond 32 bits does not select a program by its low bits; no number outside
// 0..32 selects one.
TEST_F(SynthTest, ProgramNumbersOutsideTheBankAreIgnored) {
    dispatch(vst::effSetProgram, 0, 2);
    ASSERT_EQ(dispatch(vst::effGetProgram), 2);
    // Cut to 32 bits, the first value would be program 1 and the last program 3. Program 2 is
    // selected beforehand, so either slip would show.
    for (intptr_t value : {intptr_t((int64_t(1) << 32) + 1), intptr_t(-1), intptr_t(33), intptr_t(INT64_MIN + 3)}) {
        dispatch(vst::effSetProgram, 0, value);
        EXPECT_EQ(dispatch(vst::effGetProgram), 2) << value;
    }
}

TEST_F(SynthTest, IndicesOutsideTheTableAreIgnored) {
    SynthEditor* ed = editorOf(*synth);
    // The editor and the effect are called separately, since each takes an index directly.
    ed->setParameter(-1, 1.0f);
    ed->setParameter(kNumParams, 1.0f);
    synth->setParameter(kNumParams, 1.0f);
    synth->setParameter(-1, 1.0f);
    EXPECT_EQ(synth->getParameter(-1), 0.0f);
    EXPECT_EQ(synth->getParameter(kNumParams), 0.0f);
}

TEST_F(SynthTest, OpeningTheWindowRunsEveryChangeOnce) {
    synth->setParameter(rowParamIndex(1, kPan), 1.0f);
    // Pan 1.0 gives a left gain of 0. Overwriting it means that only running the change again can
    // restore it.
    synth->pan(1).leftGain = 0.123;  // stale derived state
    ASSERT_TRUE(editorOf(*synth)->openHeadless());
    EXPECT_DOUBLE_EQ(synth->pan(1).leftGain, 0.0);
    editorOf(*synth)->close();
}

}  // namespace
}  // namespace velmora::test
