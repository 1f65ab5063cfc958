// Every kernel path this processor has renders exactly what the portable path renders: every
// generator variant (samples of each depth included), stage set and interaction, glides, notes
// above Nyquist, filter states that the guard resets, voices starting at staggered frames and
// ending within blocks, envelopes that follow the host's tempo, every modulation source into
// every destination, and one to nine voices, so each lane width meets full groups, remainders
// and voices that run alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/params/catalogue/global_catalogue.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;
using namespace fixtures;

constexpr float kOff = 0.0f, kSample = 1.0f, kPulse = 0.25f, kSaw = 0.5f, kNoise = 0.75f;
constexpr float kLowPass = 1.0f / 3.0f, kHighPass = 2.0f / 3.0f, kBandPass = 1.0f;
constexpr int kGlideParam = 134;

struct Patch {
    const char* what;
    float type[3];
    int interaction[3];  // 0 none, else the row local of "sig mix", "ring mod" or "freq mod"
    bool chain[3];
    float filter[3];
    int sampleBits = 0;  // row 0 plays a sample of this depth
    bool sampleLoop = false;
    float glide = 0.0f;
    float sampleRate = 44100.0f;
    bool cornerJumps = false;  // row 0 resonant, its corner jumping until the guard resets its filter
    bool synced = false;       // every envelope's times follow the host's tempo (140 bpm)
    bool everySource = false;  // the slots read every source but the envelopes, which the performance moves
};

const Patch kPatches[] = {
    {"saw pulse saw, chain, ring", {kSaw, kPulse, kSaw}, {0, 0, kRingMod}, {true, false, false},
     {kLowPass, kBandPass, kLowPass}},
    {"three saw outputs", {kSaw, kSaw, kSaw}, {0, 0, 0}, {false, false, false}, {kLowPass, kHighPass, kBandPass}},
    {"pulse sig mix into saw", {kPulse, kSaw, kOff}, {kSigMix, 0, 0}, {false, false, false},
     {kLowPass, kOff, kLowPass}},
    {"noise freq mod, saw ring", {kNoise, kSaw, kPulse}, {kFreqMod, kRingMod, 0}, {false, false, false},
     {kHighPass, kLowPass, kOff}},
    {"noise sig mix, freq mod, chains", {kSaw, kNoise, kSaw}, {0, kSigMix, kFreqMod}, {true, true, false},
     {kBandPass, kLowPass, kHighPass}},
    {"off row chained, noise", {kOff, kPulse, kNoise}, {0, 0, kSigMix}, {true, false, false},
     {kOff, kLowPass, kBandPass}},
    {"pulses ring and freq mod", {kPulse, kPulse, kPulse}, {kRingMod, kFreqMod, 0}, {false, false, false},
     {kLowPass, kLowPass, kLowPass}},
    {"saw through a filter-only row", {kSaw, kOff, kOff}, {0, 0, 0}, {true, false, false}, {kLowPass, kBandPass, kOff}},
    // Row 0 interacts with no row above, so it has no word: row 1's chain input hears silence.
    {"chain input that no row feeds", {kSaw, kPulse, kSaw}, {kRingMod, 0, 0}, {true, false, false},
     {kLowPass, kBandPass, kLowPass}},
    {"8-bit sample, freq mod from below", {kSample, kSaw, kPulse}, {0, kFreqMod, 0}, {false, false, false},
     {kLowPass, kOff, kLowPass}, 8},
    {"16-bit looped sample ring modulated", {kSample, kPulse, kSaw}, {kRingMod, 0, 0}, {true, false, false},
     {kBandPass, kLowPass, kOff}, 16, true},
    {"24-bit sample sig mix", {kSample, kSaw, kOff}, {kSigMix, 0, 0}, {false, false, false},
     {kHighPass, kLowPass, kOff}, 24},
    {"gliding pulses and saws", {kPulse, kSaw, kPulse}, {0, kRingMod, 0}, {false, false, false},
     {kLowPass, kOff, kBandPass}, 0, false, 0.05f},
    {"above Nyquist at 8 kHz", {kPulse, kSaw, kPulse}, {kRingMod, 0, 0}, {false, false, false},
     {kLowPass, kLowPass, kOff}, 0, false, 0.0f, 8000.0f},
    {"resonant corner jumping", {kSaw, kPulse, kSaw}, {0, 0, 0}, {false, false, false},
     {kLowPass, kLowPass, kBandPass}, 0, false, 0.0f, 44100.0f, true},
    {"envelopes on the host's tempo", {kSaw, kPulse, kSaw}, {0, 0, kRingMod}, {true, false, false},
     {kLowPass, kBandPass, kHighPass}, 0, false, 0.0f, 44100.0f, false, true},
    {"every modulation source", {kSaw, kPulse, kNoise}, {0, kRingMod, 0}, {true, false, false},
     {kLowPass, kBandPass, kLowPass}, 0, false, 0.0f, 44100.0f, false, false, true},
};

// The user controller the "user cc" source follows in the patch of every source.
constexpr int kUserController = 20;

constexpr int kFrames = 6000;
constexpr int kJumpingFrames = 44100;  // long enough for the jumping corner to blow its filter up

// Nine notes, each starting at its own frame of the first blocks (so their ticks fall at
// different frames), some ending early and leaving the list while others play on, and a late
// note that joins a running group. voices: how many of the nine play. cornerJumps: controller
// 51 moves row 0's corner between its ends every block. everySource: the pitch bend, the
// controllers behind the sources and both aftertouches move within the blocks.

std::vector<MidiAt> performance(int voices, bool cornerJumps, bool everySource) {
    const int notes[] = {36, 43, 48, 55, 60, 67, 72, 100, 127};
    std::vector<MidiAt> m;
    if (cornerJumps)
        for (int at = 0; at < kJumpingFrames; at += 256) m.push_back(controller(at, 51, (at / 256) % 2 ? 127 : 0));
    if (everySource)
        for (int at = 100, k = 0; at < kFrames; at += 173, ++k) {
            const int v = (k * 23) % 128;
            m.push_back({at, 0xE0, uint8_t(v), uint8_t(127 - v)});
            for (int cc : {1, 2, 4, 11, kUserController}) m.push_back(controller(at, cc, (v + cc * 9) % 128));
            m.push_back({at, 0xD0, uint8_t(127 - v), 0});
            m.push_back({at, 0xA0, uint8_t(notes[k % 9]), uint8_t(v)});
        }
    for (int k = 0; k < voices; ++k) m.push_back(noteOn(k * 37 + (k % 3) * 256, notes[k], 60 + 7 * k));
    if (voices > 1) m.push_back(noteOff(1500, notes[1]));
    if (voices > 4) m.push_back(noteOff(1501, notes[4]));
    if (voices > 6) m.push_back(noteOff(2990, notes[6]));
    m.push_back(noteOn(3333, 50));
    m.push_back(noteOff(4000, notes[0]));
    std::stable_sort(m.begin(), m.end(), [](const MidiAt& a, const MidiAt& b) { return a.frame < b.frame; });
    return m;
}

class KernelPathsTest : public EngineTest {
protected:
    void load(const Patch& p) {
        synth->setSampleRate(p.sampleRate);
        for (int row = 0; row < 3; ++row) {
            set(row, kSignalType, p.type[row]);
            set(row, kWidth, 0.2f + 0.3f * row);
            set(row, kPreVolume, 0.7f);
            set(row, kFilterType, p.filter[row]);
            set(row, kFrequency, 0.5f + 0.1f * row);
            set(row, kResonance, 0.3f);
            set(row, kPostVolume, 0.9f);
            set(row, kAttack, 0.95f);
            set(row, kDecay, 0.5f);
            set(row, kSustain, 0.6f);
            set(row, kRelease, 0.3f + 0.2f * row);  // short in row 0: voices end mid-render
            set(row, kSineTime, 0.4f);
            set(row, kSineAmount, 0.2f);
            set(row, kPan, 0.2f + 0.3f * row);
            if (p.interaction[row]) set(row, p.interaction[row], 1.0f);
            if (p.chain[row]) set(row, kChain, 1.0f);
            // Envelope-driven slots, so set-ups run on ticks.
            set(row, kModSourceFirst, float(1 + (row + 1) % 3));
            set(row, kModDestFirst, row == 1 ? 4.0f : 2.0f);
            set(row, kModAmountFirst, 0.7f);
        }
        if (p.cornerJumps) set(0, kResonance, 1.0f);
        if (p.synced) {
            for (int row = 0; row < 3; ++row) set(row, kSynchronize, 1.0f);
            Transport time;
            time.tempoKnown = true;
            time.tempo = 140;
            synth->transportAnswer = time;
            ASSERT_TRUE(synth->envelope(0).synchronized());
        }
        if (p.everySource) {
            // Twelve slots: the sources after the envelopes, each into a destination of its own
            // row, the envelope times included.
            for (int row = 0; row < 3; ++row)
                for (int slot = 0; slot < 4; ++slot) {
                    const int k = row * 4 + slot;
                    set(row, kModSourceFirst + slot, float(kSrcPitchBend + k));
                    set(row, kModDestFirst + slot, float(1 + k % 9));
                    set(row, kModAmountFirst + slot, 0.5f);
                }
            synth->setParameter(kGlobalFirst + globallocal::kUserCc, kUserController / 127.0f);
            synth->engine().setMouseSources(0.3, 0.8);
        }
        set(1, kNoteRangeLower, 0.45f);  // row 1 leaves out the low notes: "off" in some lanes
        if (p.glide > 0) synth->setParameter(kGlideParam, p.glide);
        if (p.sampleBits) loadSample(p.sampleBits, p.sampleLoop);
    }

    void loadSample(int bits, bool loop) {
        std::vector<int32_t> frames(6000);
        const double full = std::ldexp(1.0, bits - 1) - 1;
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = int32_t(full * 0.8 * std::sin(2 * M_PI * 300.0 * double(i) / 44100) * (1.0 - i / 8000.0));
        const std::string path = folder.write("tone" + std::to_string(bits) + ".wav",
                                              waveFile(1, 44100, uint16_t(bits), waveSamples(bits, frames)));
        if (loop) {
            set(0, kLoopStart, 60.0f);
            set(0, kLoopEnd, 150.0f);
        }
        for (size_t i = 0; i < path.size(); ++i) set(0, kPathFirst + int(i), float(int8_t(path[i])));
        set(0, kPathFirst + int(path.size()), 0.0f);
        set(0, kLoadPoint, 1.0f);
        ASSERT_TRUE(synth->signal(0).sample.loaded);
    }

    // lanes off: every voice alone.
    Stereo play(const Patch& p, int voices, kernel::Path path, bool lanes) {
        SetUp();
        load(p);
        synth->engine().setKernelPath(path);
        synth->engine().setVoiceLanes(lanes);
        EXPECT_EQ(synth->engine().kernelPath(), path);
        Stereo out = render(*synth, performance(voices, p.cornerJumps, p.everySource), p.cornerJumps ? kJumpingFrames : kFrames, 256);
        TearDown();
        return out;
    }

    static bool same(const Stereo& a, const Stereo& b) {
        return a.left.size() == b.left.size() &&
               memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(float)) == 0 &&
               memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(float)) == 0;
    }

    TempFolder folder;
};

TEST_F(KernelPathsTest, EveryPathRendersBitForBitAsThePortablePath) {
    using kernel::Path;
    std::vector<Path> wide;
    for (Path p : {Path::Avx2, Path::Avx512})
        if (kernel::availablePath(p) == p) wide.push_back(p);
    if (wide.empty()) std::printf("this processor runs the portable path only\n");
    for (const Patch& p : kPatches)
        for (int voices = 1; voices <= 9; ++voices) {
            SCOPED_TRACE(std::string(p.what) + ", voices " + std::to_string(voices));
            const Stereo reference = play(p, voices, Path::Portable, true);
            ASSERT_GT(peak(reference.left), 1e-4);
            EXPECT_TRUE(same(reference, play(p, voices, Path::Portable, false))) << "voices alone";
            for (Path w : wide) EXPECT_TRUE(same(reference, play(p, voices, w, true))) << kernel::pathName(w);
        }
}

// VELMORA_KERNEL picks the path once; a path the processor lacks falls back to the widest it
// has, and engines start on the chosen path.
TEST_F(KernelPathsTest, ThePathFallsBackToTheWidestTheProcessorHas) {
    using kernel::Path;
    EXPECT_EQ(kernel::availablePath(Path::Portable), Path::Portable);
    for (Path p : {Path::Avx2, Path::Avx512}) {
        const Path got = kernel::availablePath(p);
        EXPECT_LE(int(got), int(p));
        EXPECT_LE(int(got), int(kernel::widestPath()));
        if (int(p) <= int(kernel::widestPath())) EXPECT_EQ(got, p);
    }
    EXPECT_EQ(synth->engine().kernelPath(), kernel::chosenPath());
    const char* forced = std::getenv("VELMORA_KERNEL");
    if (!forced) EXPECT_EQ(kernel::chosenPath(), kernel::widestPath());
}

}  // namespace
}  // namespace velmora::test
