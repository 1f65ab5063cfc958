// Voices rendered side by side in lanes give exactly what they give rendered one by one: every
// generator, interaction, chain and output routing, odd voice counts, voices starting and
// releasing at different frames, voices ending mid-render, rows whose key range leaves some
// notes out.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

constexpr float kOff = 0.0f, kPulse = 0.25f, kSaw = 0.5f, kNoise = 0.75f;
constexpr float kLowPass = 1.0f / 3.0f, kHighPass = 2.0f / 3.0f, kBandPass = 1.0f;

// Seven notes (an odd count), each starting at its own frame; some end early and leave the
// list while the others play on, so pairs re-form; a late note joins a running pair.
std::vector<MidiAt> performance() {
    std::vector<MidiAt> m;
    const int notes[] = {36, 43, 48, 55, 60, 67, 72};
    for (int k = 0; k < 7; ++k) m.push_back(noteOn(k * 37, notes[k], 60 + 9 * k));
    m.push_back(noteOff(3000, 43));
    m.push_back(noteOff(3001, 60));
    m.push_back(noteOff(4410, 72));
    m.push_back(noteOn(6000, 50));
    m.push_back(noteOff(9000, 36));
    return m;
}

struct Routing {
    float type[3];
    int interaction[3];  // 0 none, else the row local of "sig mix", "ring mod" or "freq mod"
    bool chain[3];
    float filter[3];
};

class VoicePairsTest : public EngineTest {
protected:
    void load(const Routing& r) {
        for (int row = 0; row < 3; ++row) {
            set(row, kSignalType, r.type[row]);
            set(row, kWidth, 0.2f + 0.3f * row);
            set(row, kPreVolume, 0.7f);
            set(row, kFilterType, r.filter[row]);
            set(row, kFrequency, 0.5f + 0.1f * row);
            set(row, kResonance, 0.3f);
            set(row, kPostVolume, 0.9f);
            set(row, kAttack, 0.9f);
            set(row, kDecay, 0.5f);
            set(row, kSustain, 0.6f);
            set(row, kRelease, 0.85f);
            set(row, kSineTime, 0.4f);
            set(row, kSineAmount, 0.2f);
            set(row, kPan, 0.2f + 0.3f * row);
            if (r.interaction[row]) set(row, r.interaction[row], 1.0f);
            if (r.chain[row]) set(row, kChain, 1.0f);
            // An envelope-driven slot per row, so set-ups run on ticks.
            set(row, kModSourceFirst, float(1 + (row + 1) % 3));
            set(row, kModDestFirst, row == 1 ? 4.0f : 2.0f);
            set(row, kModAmountFirst, 0.7f);
        }
        set(1, kNoteRangeLower, 0.45f);  // row 1 leaves out the low notes
    }

    Stereo play(const Routing& r, bool paired) {
        SetUp();
        load(r);
        synth->engine().setVoiceLanes(paired);
        Stereo out = render(*synth, performance(), 44100, 256);
        TearDown();
        return out;
    }

    static void expectSame(const Stereo& alone, const Stereo& paired) {
        EXPECT_GT(peak(alone.left), 1e-3);
        ASSERT_EQ(alone.left.size(), paired.left.size());
        // Bit for bit, zeros' signs included.
        EXPECT_EQ(memcmp(alone.left.data(), paired.left.data(), alone.left.size() * sizeof(float)), 0);
        EXPECT_EQ(memcmp(alone.right.data(), paired.right.data(), alone.right.size() * sizeof(float)), 0);
    }
};

TEST_F(VoicePairsTest, PairedVoicesRenderExactlyAsVoicesAlone) {
    const Routing routings[] = {
        {{kSaw, kPulse, kSaw}, {0, 0, kRingMod}, {true, false, false}, {kLowPass, kBandPass, kLowPass}},
        {{kSaw, kSaw, kSaw}, {0, 0, 0}, {false, false, false}, {kLowPass, kHighPass, kBandPass}},  // three outputs
        {{kPulse, kSaw, kOff}, {kSigMix, 0, 0}, {false, false, false}, {kLowPass, kOff, kLowPass}},
        {{kNoise, kSaw, kPulse}, {kFreqMod, kRingMod, 0}, {false, false, false}, {kHighPass, kLowPass, kOff}},
        {{kSaw, kNoise, kSaw}, {0, kSigMix, kFreqMod}, {true, true, false}, {kBandPass, kLowPass, kHighPass}},
        {{kOff, kPulse, kNoise}, {0, 0, kSigMix}, {true, false, false}, {kOff, kLowPass, kBandPass}},
        {{kPulse, kPulse, kPulse}, {kRingMod, kFreqMod, 0}, {false, false, false}, {kLowPass, kLowPass, kLowPass}},
    };
    for (size_t k = 0; k < std::size(routings); ++k) {
        SCOPED_TRACE(k);
        expectSame(play(routings[k], false), play(routings[k], true));
    }
}

// Pulses of paired voices share the lanes: gliding voices, voices whose glide ends at other
// frames, and a pair where one note lies above Nyquist (no harmonic fits: silent) beside one
// that sounds.
TEST_F(VoicePairsTest, PairedPulsesGlideAndFallSilentAsAlone) {
    const Routing pulses = {{kPulse, kPulse, kOff}, {0, kRingMod, 0}, {false, false, false}, {kLowPass, kOff, kOff}};
    auto play = [&](bool paired, float sampleRate, std::vector<MidiAt> notes) {
        SetUp();
        synth->setSampleRate(sampleRate);
        load(pulses);
        synth->setParameter(134, 0.05f);  // glide: about 2200 samples from the last note
        synth->engine().setVoiceLanes(paired);
        Stereo out = render(*synth, notes, 12000, 256);
        TearDown();
        return out;
    };
    const std::vector<MidiAt> gliding = {noteOn(0, 48), noteOn(0, 60), noteOn(700, 67), noteOn(701, 72),
                                         noteOff(5000, 48)};
    expectSame(play(false, 44100, gliding), play(true, 44100, gliding));
    // At 8 kHz note 127 (12.5 kHz) lies above Nyquist, note 100 (2.6 kHz) below.
    const std::vector<MidiAt> high = {noteOn(0, 100), noteOn(0, 127), noteOn(300, 127), noteOn(300, 96)};
    expectSame(play(false, 8000, high), play(true, 8000, high));
}

}  // namespace
}  // namespace velmora::test
