// Rows that play a sample file: speed, bit reduction, loops, unloads, and programs that carry
// their sample.
#include <gtest/gtest.h>

#include "tests/samples/sample_file_builder.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;
using namespace fixtures;

class SampleRowTest : public EngineTest {
protected:
    // Stores the path in row 0's values as a host restoring a song would, then sets the load point.
    void loadPath(const std::string& path) {
        for (size_t i = 0; i < path.size(); ++i) set(0, kPathFirst + int(i), float(int8_t(path[i])));
        set(0, kPathFirst + int(path.size()), 0.0f);
        set(0, kLoadPoint, 1.0f);
    }
    void sampleRow(const std::string& path) {
        set(0, kSignalType, 1.0f);
        set(0, kSustain, 1.0f);
        set(0, kAttack, 1.0f);
        loadPath(path);
    }
    // Level of a stored value v at full amplitude, centred, volume 100 %.
    static double level(int bits, int v) { return v / std::pow(2.0, bits - 1) * kCentreGain / 9; }

    TempFolder folder;
};

TEST_F(SampleRowTest, PlaysAtItsRecordedPitchOnItsNoteAndStopsAtItsEnd) {
    struct Case {
        int bits;
        int value;
    };
    for (Case c : {Case{8, 100}, Case{16, 20000}, Case{24, 5000000}, Case{20, 300000}}) {
        SCOPED_TRACE(c.bits);
        SetUp();
        std::vector<int32_t> frames(3000, c.value);
        sampleRow(folder.write("flat" + std::to_string(c.bits) + ".wav", waveFile(1, 44100, uint16_t(c.bits), waveSamples(c.bits, frames))));
        ASSERT_TRUE(synth->signal(0).sample.loaded);
        EXPECT_STREQ(synth->signal(0).name(kWidth), "bit width");
        Stereo out = render(*synth, {noteOn(0, 60)}, 6000);  // note of sample 60: one frame per sample
        EXPECT_NEAR(out.left[2000], level(c.bits, c.value), 1e-6);
        EXPECT_NEAR(out.left[2998], level(c.bits, c.value), 1e-6);
        EXPECT_EQ(peak(out.left, 3001), 0.0);  // no loop: silence after the last frame
        TearDown();
    }
}

TEST_F(SampleRowTest, SpeedFollowsTheNoteAndTheFilesRate) {
    std::vector<int32_t> frames(20000);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = int32_t(10000 * std::sin(2 * M_PI * 441.0 * i / 22050));
    sampleRow(folder.write("tone.wav", waveFile(1, 22050, 16, waveSamples(16, frames))));
    // 441 Hz recorded at 22050 Hz, played on a 44.1 kHz host an octave above its note: 882 Hz.
    Stereo out = render(*synth, {noteOn(0, 72)}, 15000);
    const double hz = 441.0 * (noteHz(72) / noteHz(60));
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 2000, 9000), hz, hz * 1e-3);
}

TEST_F(SampleRowTest, BitWidthClearsLowBitsTowardZero) {
    std::vector<int32_t> frames(4000);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = (i / 100) % 2 ? 129 : -129;
    sampleRow(folder.write("bits.wav", waveFile(1, 44100, 16, waveSamples(16, frames))));
    set(0, kWidth, 0.5f);  // 7 of 14 bits: 129 becomes 128, -129 becomes -128
    Stereo out = render(*synth, {noteOn(0, 60)}, 4000);
    EXPECT_NEAR(out.left[2050], level(16, -128), 1e-9);
    EXPECT_NEAR(out.left[2150], level(16, 128), 1e-9);
}

TEST_F(SampleRowTest, UnloadingSilencesTheRow) {
    std::vector<int32_t> frames(44100, 10000);
    const std::string path = folder.write("long.wav", waveFile(1, 44100, 16, waveSamples(16, frames)));
    sampleRow(path);
    Stereo out = render(*synth, {noteOn(0, 60)}, 4096);
    EXPECT_GT(peak(out.left, 2000), 0.0);
    loadPath("xUNLOADx");
    EXPECT_FALSE(synth->signal(0).sample.loaded);
    EXPECT_EQ(synth->signal(0).sample.loopEnd, 0.0);
    out = render(*synth, {}, 4096);
    EXPECT_EQ(peak(out.left), 0.0);
    EXPECT_EQ(voiceCount(), 1);  // the note goes on, silently
}

TEST_F(SampleRowTest, LoopMarkersRepeatTheLoopAndNeverReadPastTheData) {
    std::vector<int32_t> frames(17600);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = i < 2400 ? 1000 : (i < 7500 ? 20000 : 30000);
    const std::string path = folder.write("loop.wav", waveFile(1, 44100, 16, waveSamples(16, frames)));
    set(0, kLoopStart, 100.0f);  // view x 76, width 176: frames 2400 to 7500
    set(0, kLoopEnd, 150.0f);
    sampleRow(path);
    ASSERT_EQ(synth->signal(0).sample.loopFlag, 1);
    EXPECT_DOUBLE_EQ(synth->signal(0).sample.loopStart, 2400);
    EXPECT_DOUBLE_EQ(synth->signal(0).sample.loopEnd, 7500);
    Stereo out = render(*synth, {noteOn(0, 60)}, 30000);
    for (size_t i = 7600; i < out.left.size(); i += 97) ASSERT_NEAR(out.left[i], level(16, 20000), 1e-6) << i;
}

TEST_F(SampleRowTest, ProgramsCarryTheirSample) {
    std::vector<int32_t> a(44100, 8000), b(44100, 16000);
    const std::string pathA = folder.write("a.wav", waveFile(1, 44100, 16, waveSamples(16, a)));
    const std::string pathB = folder.write("b.wav", waveFile(1, 44100, 16, waveSamples(16, b)));
    synth->setProgram(10);
    sampleRow(pathA);
    synth->setProgram(11);
    sampleRow(pathB);
    synth->setProgram(10);  // the stored path loads again
    EXPECT_STREQ(synth->signal(0).sample.path, pathA.c_str());
    Stereo out = render(*synth, {noteOn(0, 60)}, 4096);
    EXPECT_NEAR(out.left[3000], level(16, 8000), 1e-6);
    // A missing file is marked as not found, and the sample loaded before keeps playing.
    loadPath(folder.path() + "/missing.wav");
    EXPECT_TRUE(synth->signal(0).sample.notFound);
    out = render(*synth, {}, 1024);
    EXPECT_NEAR(out.left[500], level(16, 8000), 1e-6);
}

}  // namespace
}  // namespace velmora::test
