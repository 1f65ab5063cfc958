// What a host may legally do to a sounding note: switch a row's generator by controllers, and
// store values far outside a parameter's range. The output stays finite, and an out-of-range
// value sounds no louder than the ends of its range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

bool allFinite(const Stereo& s) {
    for (size_t i = 0; i < s.left.size(); ++i)
        if (!std::isfinite(s.left[i]) || !std::isfinite(s.right[i])) return false;
    return true;
}

double stereoPeak(const Stereo& s) { return std::max(peak(s.left), peak(s.right)); }

// The second factory program's first row, whose filter is off, switched from noise to saw at
// full width by its controllers (signal type 24, width 27) under a held note: the saw's first
// sample must not use the noise's shape value (0/0 at phase 0).
TEST_F(EngineTest, GeneratorSwitchedUnderAHeldNoteStaysFinite) {
    constexpr int kTypeCc = 24, kWidthCc = 27, kNoise = 96, kSaw = 64;
    for (int blocksOfNoise = 1; blocksOfNoise <= 24; ++blocksOfNoise) {
        SCOPED_TRACE(blocksOfNoise);
        SetUp();
        synth->setProgram(1);
        const int64_t at = 256 * blocksOfNoise;
        const Stereo out = render(*synth,
                                  {controller(0, kTypeCc, kNoise), controller(0, kWidthCc, 127), noteOn(0, 60),
                                   controller(at, kTypeCc, kSaw), noteOff(at + 2048, 60)},
                                  at + 4096);
        EXPECT_TRUE(allFinite(out));
        EXPECT_GT(peak(out.left, size_t(at)), 0.0);
        TearDown();
    }
}

// Every parameter a sounding note reads, set to values far outside 0..1, in each factory
// program: the output is finite and no louder than the same program with the value at either
// end of its range (0 and 1, or 0 and 127 for the stored notes of the markers). The sample path
// characters are left out: nothing sounds from them until a load.
TEST_F(EngineTest, OutOfRangeHostValuesSoundNoLouderThanTheRangeEnds) {
    const float kHostile[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity()};
    auto play = [&](int program, int index, float value) {
        SetUp();
        synth->setProgram(program);
        synth->setParameter(index, value);
        const Stereo out = render(*synth, {noteOn(0, 60), noteOn(300, 67), noteOff(2500, 60), noteOff(2500, 67)}, 4096);
        TearDown();
        return out;
    };
    for (int program = 0; program < 4; ++program) {
        for (int index = kGlobalFirst; index < kNumParams; ++index) {
            const ParamLocation loc = locateParam(index);
            if (loc.rowLocal >= kPathFirst && loc.rowLocal <= kPathLast) continue;
            // The stored notes of the markers range over MIDI notes, every other value over 0..1.
            const float top = loc.rowLocal >= kKeyLow && loc.rowLocal <= kTransposeNote ? 127.0f : 1.0f;
            const double loudest = std::max(stereoPeak(play(program, index, 0.0f)), stereoPeak(play(program, index, top)));
            for (float value : kHostile) {
                const Stereo out = play(program, index, value);
                ASSERT_TRUE(allFinite(out)) << "program " << program << " parameter " << index << " = " << value;
                ASSERT_LE(stereoPeak(out), loudest * 1.0001 + 1e-6)
                    << "program " << program << " parameter " << index << " = " << value;
            }
        }
    }
}

// Note markers read as MIDI notes whatever the host stores, so the note set-up's sums stay in
// range.
TEST_F(EngineTest, NoteMarkersHoldMidiNotes) {
    const struct {
        int local;
        float value;
        int expected;
    } cases[] = {{kTransposeNote, -1e30f, 0}, {kTransposeNote, 1e30f, 127}, {kKeyLow, -1e30f, 0},
                 {kKeyHigh, 1e30f, 127},       {kSampleNote, 3e9f, 127}};
    for (const auto& c : cases) {
        set(0, c.local, c.value);
        EXPECT_EQ(synth->getParameter(rowParamIndex(0, c.local)), float(c.expected)) << c.local;
    }
    EXPECT_EQ(synth->signal(0).transposeNote, 127);
    EXPECT_EQ(synth->signal(0).keyRangeLower, 0);
    sineRow(0);
    set(0, kTransposeNote, 1e30f);
    EXPECT_TRUE(allFinite(render(*synth, {noteOn(0, 127)}, 2048)));
}

}  // namespace
}  // namespace velmora::test
