// A song saved and reopened in a host of our own that, like Qtractor, keeps every parameter
// value within 0..1: it restores the clamped parameters first and the state chunk after them.
// The built Velmora.so is loaded through our host library, and the song plays a sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/plugin.h"
#include "tests/support/temp_folder.h"

using namespace vsthost;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
constexpr int kRow0 = 139;  // row 0's first parameter
constexpr int kSignalType = kRow0, kWidth = kRow0 + 2, kChannel = kRow0 + 20, kLoopStart = kRow0 + 21, kLoopEnd = kRow0 + 22;
constexpr int kPathFirst = kRow0 + 23, kLoadPoint = kRow0 + 535, kKeyLow = kRow0 + 536, kKeyHigh = kRow0 + 537;
constexpr int kSampleNote = kRow0 + 538, kTransposeNote = kRow0 + 539;
constexpr int kRelease = kRow0 + 556;
constexpr int kModAmount = kRow0 + 564, kModSource = kRow0 + 568, kModDest = kRow0 + 572;
constexpr int kSongProgram = 5;

// One second of a 16-bit mono tone at 441 Hz (100 samples a cycle).
std::vector<uint8_t> toneFile() {
    const uint32_t frames = 44100;
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    text("RIFF");
    put(36 + frames * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) put(uint32_t(int16_t(std::lround(12000 * std::sin(2 * M_PI * i / 100.0)))), 2);
    return b;
}

struct Song {
    std::vector<float> params;  // every parameter as the host read it
    std::vector<unsigned char> bank, program;
    int currentProgram = -1;
};

class SongState : public ::testing::Test {
protected:
    std::unique_ptr<Plugin> open() {
        auto p = std::make_unique<Plugin>();
        EXPECT_TRUE(p->load(VELMORA_PLUGIN_PATH)) << p->error();
        p->start(kRate, kBlock);
        return p;
    }

    // Program 6 plays the sample on row 0, in keys 48..72 only, with a loop, a modulation slot
    // on "env row 2" / "sig width", a note of the sample and a transposition note; program 10
    // has a name of its own.
    void makeSong(Plugin& p) {
        p.setProgram(9);
        p.setProgramName("Second song part");
        p.setProgram(kSongProgram);
        p.setProgramName("Sampled");
        p.setParameter(kSignalType, 1.0f);  // "sample"
        p.setParameter(kWidth, 0.0f);        // "bit width": all 16 bits
        for (size_t i = 0; i <= samplePath.size(); ++i)
            p.setParameter(kPathFirst + int(i), i < samplePath.size() ? float(int8_t(samplePath[i])) : 0.0f);
        p.setParameter(kLoadPoint, 1.0f);
        p.setParameter(kLoopStart, 100.0f);
        p.setParameter(kLoopEnd, 200.0f);
        p.setParameter(kKeyLow, 48.0f);
        p.setParameter(kKeyHigh, 72.0f);
        p.setParameter(kSampleNote, 60.0f);
        p.setParameter(kTransposeNote, 62.0f);
        p.setParameter(kRelease, 0.1f);
        p.setParameter(kModAmount, 0.75f);
        p.setParameter(kModSource, 2.00001f);  // "env row 2"
        p.setParameter(kModDest, 2.00001f);    // "sig width"
    }

    static Song save(Plugin& p) {
        Song s;
        for (int i = 0; i < p.numParams(); ++i) s.params.push_back(p.parameter(i));
        s.bank = p.chunk(false);
        s.program = p.chunk(true);
        s.currentProgram = p.program();
        return s;
    }

    // What a host that keeps parameters within 0..1 restores before the chunk.
    static void restoreClamped(Plugin& p, const Song& s) {
        p.setProgram(s.currentProgram);
        for (int i = 0; i < int(s.params.size()); ++i) p.setParameter(i, std::clamp(s.params[size_t(i)], 0.0f, 1.0f));
    }

    // Note 60 in the key range, then note 84 outside it.
    static std::vector<float> play(Plugin& p) {
        AudioBlock block(0, 2, kBlock);
        std::vector<float> left;
        for (int n = 0; n < 2 * 44100 / kBlock; ++n) {
            if (n == 0) p.sendMidi({MidiMessage::noteOn(0, 60, 100)});
            if (n == 80) p.sendMidi({MidiMessage::noteOff(0, 60)});
            if (n == 172) p.sendMidi({MidiMessage::noteOn(0, 84, 100)});
            p.processReplacing(block, kBlock);
            auto out = block.output(0);
            left.insert(left.end(), out.begin(), out.end());
        }
        return left;
    }

    static double rms(const std::vector<float>& x, size_t from, size_t to) {
        double s = 0;
        for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
        return std::sqrt(s / double(to - from));
    }

    static void expectSameParameters(Plugin& p, const Song& s) {
        for (int i = 0; i < p.numParams(); ++i) {
            const float v = p.parameter(i);
            ASSERT_EQ(memcmp(&v, &s.params[size_t(i)], sizeof v), 0) << "parameter " << i << ": " << v << " for " << s.params[size_t(i)];
        }
    }

    velmora::test::TempFolder folder;
    std::string samplePath = folder.write("tone.wav", toneFile());
};

TEST_F(SongState, BankChunkBringsBackTheSongAfterClampedParameters) {
    auto original = open();
    makeSong(*original);
    const Song song = save(*original);
    ASSERT_EQ(song.bank.size(), 230112u);
    ASSERT_EQ(song.program.size(), 7008u);
    const std::vector<float> played = play(*original);
    EXPECT_GT(rms(played, 4410, 17640), 1e-3) << "the sample plays in its key range";
    EXPECT_LT(rms(played, 172 * kBlock + 4410, played.size()), 1e-6) << "and not outside it";

    // The clamped parameters alone lose the song: no sample, another sound.
    auto clamped = open();
    restoreClamped(*clamped, song);
    EXPECT_EQ(clamped->parameter(kModSource), 1.0f);
    EXPECT_NE(play(*clamped), played);

    auto reopened = open();
    restoreClamped(*reopened, song);
    const int displays = reopened->host().requests().updateDisplay;
    ASSERT_TRUE(reopened->setChunk(song.bank, false));
    EXPECT_EQ(reopened->host().requests().updateDisplay, displays + 1);
    EXPECT_EQ(reopened->program(), kSongProgram);
    EXPECT_EQ(reopened->programNameIndexed(kSongProgram).value_or(""), "Sampled");
    EXPECT_EQ(reopened->programNameIndexed(9).value_or(""), "Second song part");
    EXPECT_EQ(reopened->programNameIndexed(0).value_or(""), "Velmo");
    expectSameParameters(*reopened, song);
    EXPECT_EQ(reopened->parameterName(kRow0 + 2), "bit width");  // the row plays a sample
    EXPECT_EQ(play(*reopened), played);

    // Its chunk is the one it was given, and program changes find the stored programs.
    EXPECT_EQ(reopened->chunk(false), song.bank);
    reopened->setProgram(0);
    EXPECT_EQ(reopened->parameter(kModSource), 2.00001f);  // "Velmo" has "env row 2" too
    reopened->setProgram(kSongProgram);
    expectSameParameters(*reopened, song);
}

TEST_F(SongState, ProgramChunkBringsBackTheProgram) {
    auto original = open();
    makeSong(*original);
    const Song song = save(*original);
    const std::vector<float> played = play(*original);

    auto reopened = open();
    reopened->setProgram(2);
    Song clamped = song;
    clamped.currentProgram = 2;
    restoreClamped(*reopened, clamped);
    ASSERT_TRUE(reopened->setChunk(song.program, true));
    EXPECT_EQ(reopened->program(), 2);
    EXPECT_EQ(reopened->programName(), "Sampled");
    EXPECT_EQ(reopened->programNameIndexed(kSongProgram).value_or(""), "program 06");
    expectSameParameters(*reopened, song);
    EXPECT_EQ(play(*reopened), played);
}

// A song from a build without chunks, or from a host that saves parameters only: the program
// and every parameter as they were, loaded through the parameters as before.
TEST_F(SongState, ParametersOnlySongStillLoads) {
    auto original = open();
    makeSong(*original);
    const Song song = save(*original);
    const std::vector<float> played = play(*original);

    auto reopened = open();
    reopened->setProgram(song.currentProgram);
    for (int i = 0; i < int(song.params.size()); ++i) reopened->setParameter(i, song.params[size_t(i)]);
    expectSameParameters(*reopened, song);
    EXPECT_EQ(play(*reopened), played);
}

TEST_F(SongState, DamagedChunkLeavesTheSongPlaying) {
    auto original = open();
    makeSong(*original);
    Song song = save(*original);
    std::vector<unsigned char> bad = song.bank;
    bad[4] = 9;  // an unknown version
    ASSERT_FALSE(original->setChunk(bad, false));
    bad = song.bank;
    bad.resize(bad.size() - 100);
    ASSERT_FALSE(original->setChunk(bad, false));
    expectSameParameters(*original, song);
    EXPECT_GT(rms(play(*original), 4410, 17640), 1e-3);
}

}  // namespace
