// Block processing: independence from the host's block sizes, buffers, accumulation, tails.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfloat>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// A busy performance: overlapping notes and releases. (Controllers and bends take effect at
// the block they arrive before, so they are left out.)
std::vector<MidiAt> performance() {
    return {noteOn(0, 48), noteOn(301, 55, 90), noteOn(1000, 64, 40), noteOff(2047, 48), noteOff(5000, 55),
            noteOn(5001, 72), noteOff(9000, 64), noteOff(9000, 72), noteOn(9000, 36)};
}

TEST_F(EngineTest, TheSameInputGivesTheSameOutputWhateverTheBlockSizes) {
    for (int program : {0, 1, 2, 3}) {
        SCOPED_TRACE(program);
        std::vector<float> reference;
        for (int block : {256, 64, 37, 5, 1000, 4096}) {
            SetUp();
            synth->setProgram(program);
            set(2, kSignalType, 0.75f);  // noise too
            set(2, kPreVolume, 0.2f);
            Stereo out = render(*synth, performance(), 30000, block);
            if (reference.empty()) {
                reference = out.left;
                EXPECT_GT(peak(reference), 0.01);
            } else {
                // Exact while every voice sounds. A voice leaves at the end of the block in
                // which its envelopes end, so a resonant filter's last ringing may be cut a
                // little earlier or later: far below anything audible.
                size_t diff = 0;
                while (diff < reference.size() && out.left[diff] == reference[diff]) ++diff;
                EXPECT_GE(diff, 9000u) << "block " << block;
                double worst = 0;
                for (size_t i = 0; i < reference.size(); ++i)
                    worst = std::max(worst, double(std::fabs(out.left[i] - reference[i])));
                EXPECT_LT(worst, 1e-6) << "block " << block;
            }
            TearDown();
        }
    }
}

TEST_F(EngineTest, AccumulatingProcessAddsToTheBuffers) {
    sineRow(0);
    Stereo replaced = render(*synth, {noteOn(0, 69)}, 1024);
    SetUp();
    sineRow(0);
    std::vector<float> l(1024, 0.25f), r(1024, 0.25f);
    float* outs[2] = {l.data(), r.data()};
    synth->processEvents({{0, {0x90, 69, 127}}});
    synth->render(outs, 1024, false);
    for (int i = 0; i < 1024; ++i) ASSERT_FLOAT_EQ(l[i], 0.25f + replaced.left[i]) << i;
    // Without voices, process leaves the buffers alone and processReplacing silences them.
    SetUp();
    std::fill(l.begin(), l.end(), 0.5f);
    synth->render(outs, 1024, false);
    EXPECT_EQ(l[10], 0.5f);
    synth->render(outs, 1024);
    EXPECT_EQ(l[10], 0.0f);
}

TEST_F(EngineTest, ScratchBuffersGrowOnlyForLargerBlocks) {
    synth->setBlockSize(512);
    EXPECT_EQ(synth->engine().bufferCapacity(), 512);
    synth->setBlockSize(128);
    EXPECT_EQ(synth->engine().bufferCapacity(), 512);
    sineRow(0);
    render(*synth, {noteOn(0, 60)}, 2048, 2048);  // a larger block reallocates before rendering
    EXPECT_EQ(synth->engine().bufferCapacity(), 2048);
}

TEST_F(EngineTest, AnEmptyBlockRendersNothingAndChangesNothing) {
    sineRow(0);
    render(*synth, {noteOn(0, 60)}, 100);
    const Voice before = voice(0);
    float l = 1.0f, r = 1.0f;
    float* outs[2] = {&l, &r};
    synth->render(outs, 0);
    synth->render(nullptr, 64);
    EXPECT_EQ(l, 1.0f);
    EXPECT_EQ(memcmp(&before, &voice(0), sizeof before), 0);
}

TEST_F(EngineTest, ShortBlocksKeepVoicesRunning) {
    sineRow(0);
    render(*synth, {noteOn(0, 60)}, 64);
    for (int i = 0; i < 100; ++i) render(*synth, {}, 3, 3);  // blocks shorter than a tick
    EXPECT_EQ(voiceCount(), 1);
}

TEST_F(EngineTest, ReleaseTailsLeaveNoSubnormals) {
    synth->setProgram(3);  // resonant low pass
    set(0, kRelease, 1.0f);
    Stereo out = render(*synth, {noteOn(0, 40), noteOff(4410, 40)}, 44100 * 4);
    for (float v : out.left) ASSERT_TRUE(v == 0.0f || std::fabs(v) >= FLT_MIN) << v;
}

// Paired pulses divide 0 by the table's zero entry in lanes they then discard; a host that has
// unmasked the invalid-operation and division traps gets no signal from a block, and its
// control word back.
TEST_F(EngineTest, BlocksRunWithFloatingPointTrapsMaskedAndRestoreTheHostsMode) {
    set(0, kSignalType, 0.25f);  // pulse; both voices start at phase 0, half-angle index 0
    set(0, kAttack, 1.0f);
    set(0, kSustain, 1.0f);
    const unsigned hostMode = _mm_getcsr() & ~(0x0080u | 0x0200u);  // invalid, division by zero
    _mm_setcsr(hostMode);
    Stereo out = render(*synth, {noteOn(0, 60), noteOn(0, 64)}, 2048);
    const unsigned after = _mm_getcsr();
    _mm_setcsr(after | 0x1F80u);
    EXPECT_EQ(after, hostMode);
    EXPECT_GT(peak(out.left), 0.01);
}

TEST_F(EngineTest, RoutingChangesReachTheNextBlockWithoutCuttingNotes) {
    sineRow(0);
    sineRow(1);
    render(*synth, {noteOn(0, 60)}, 4096);
    set(1, kSigMix, 1.0f);  // as a host's GUI thread would, between blocks
    Stereo out = render(*synth, {}, 4096);
    EXPECT_EQ(voiceCount(), 1);
    EXPECT_GT(peak(out.left), 0.1);  // both rows through row 0's output
}

}  // namespace
}  // namespace velmora::test
