// The generators' output as heard at the instrument's outputs.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// One note through row 0 at full level, centred, volume 100 %: the sine peaks at sqrt(0.5) / 9.
constexpr double kFullPeak = kCentreGain / 9.0;

// The peak is taken from frame 4000 on, so the attack is left out. The pitch comes from counting
// zero crossings over the rest of the second, and the 5e-4 relative tolerance is under one cent.
TEST_F(EngineTest, SawAtFullWidthIsAUnitSineInTune) {
    sineRow(0);
    Stereo out = render(*synth, {noteOn(0, 69)}, 44100);
    EXPECT_NEAR(peak(out.left, 4000), kFullPeak, kFullPeak * 1e-3);
    EXPECT_NEAR(peak(out.right, 4000), kFullPeak, kFullPeak * 1e-3);
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 4000, 44100), noteHz(69), noteHz(69) * 5e-4);
}

TEST_F(EngineTest, PitchFollowsNoteTransposeFinetuneAndKeyRange) {
    struct Case {
        const char* what;
        int note;
        int transposeNote, keyLow, keyHigh;
        float finetune;
        double hz;  // 0: silent
    };
    // Transpose note 60 is neutral: the sounding note is note + transposeNote - 60, so 60 with 72
    // gives 72, and 100 with 96 gives 136, held at 127. Finetune 0.5 is the centre, and both ends
    // of the key range are inclusive.
    const Case cases[] = {
        {"low note", 36, 60, 0, 127, 0.5f, noteHz(36)},
        {"middle C", 60, 60, 0, 127, 0.5f, noteHz(60)},
        {"high note", 93, 60, 0, 127, 0.5f, noteHz(93)},
        {"transposed up an octave", 60, 72, 0, 127, 0.5f, noteHz(72)},
        {"transpose limited to the table", 100, 96, 0, 127, 0.5f, noteHz(127)},
        {"finetune +1 semitone", 60, 60, 0, 127, 1.0f, noteHz(60) * std::pow(2.0, 1.0 / 12)},
        {"finetune -1 semitone", 60, 60, 0, 127, 0.0f, noteHz(60) * std::pow(2.0, -1.0 / 12)},
        {"top of the key range plays", 48, 60, 36, 48, 0.5f, noteHz(48)},
        {"above the key range is silent", 49, 60, 36, 48, 0.5f, 0},
        {"below the key range is silent", 35, 60, 36, 48, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh instance for each case, so no marker or sounding note carries over from the one
        // before.
        SetUp();
        sineRow(0);
        set(0, kTransposeNote, float(c.transposeNote));
        set(0, kKeyLow, float(c.keyLow));
        set(0, kKeyHigh, float(c.keyHigh));
        set(0, kFinetune, c.finetune);
        Stereo out = render(*synth, {noteOn(0, c.note)}, 22050);
        // Zero is stored exactly as the mark for silence, so comparing a double with == is sound
        // here.
        if (c.hz == 0) {
            EXPECT_EQ(peak(out.left), 0.0);
        } else {
            EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 2000, 22050), c.hz, c.hz * 5e-4);
        }
        TearDown();
    }
}

TEST_F(EngineTest, PitchBendScalesByItsRange) {
    sineRow(0);
    synth->setParameter(136, 2.0f / 24);  // two semitones
    Stereo out = render(*synth, {noteOn(0, 60), {0, 0xE0, 127, 127}}, 22050);
    // Two data bytes of 127 make 16383, which is 8191 above the centre of 8192. Full bend up
    // therefore stops just short of the range, at 1.99976 of the 2 semitones.
    const double hz = noteHz(60) * std::pow(2.0, 8191.0 * 2 / 8192 / 12);
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 2000, 22050), hz, hz * 5e-4);
    // The modulation source holds the bend as a fraction, before the range is applied.
    EXPECT_NEAR(synth->engine().source(kSrcPitchBend), 8191.0 / 8192, 1e-12);
}

TEST_F(EngineTest, PulseStartsAtOneAndIsACosineAtFullWidth) {
    set(0, kSignalType, 0.25f);
    set(0, kSustain, 1.0f);
    set(0, kAttack, 1.0f);
    Stereo out = render(*synth, {noteOn(100, 40)}, 512);
    const double r = synth->envelope(0).attackRate;
    // The first sample is a tick: the level is one attack step, the amplitude its square.
    EXPECT_FLOAT_EQ(out.left[100], float(1.0 * (r * r) * ((1.0 / 9.0) * kCentreGain)));
    // The note begins on its own frame inside the block, not at the block's start.
    EXPECT_EQ(out.left[99], 0.0f);

    SetUp();
    set(0, kSignalType, 0.25f);
    set(0, kWidth, 1.0f);
    set(0, kSustain, 1.0f);
    set(0, kAttack, 1.0f);
    out = render(*synth, {noteOn(0, 69)}, 22050);
    EXPECT_NEAR(peak(out.left, 4000), kFullPeak, kFullPeak * 1e-3);
    EXPECT_NEAR(zeroCrossingHz(out.left, kRate, 4000, 22050), noteHz(69), noteHz(69) * 5e-4);
}

TEST_F(EngineTest, ShapeValuesFollowEachVoicesNote) {
    set(0, kSignalType, 0.5f);  // saw, width 0: brightness falls as the note rises
    // Both notes start in one render, so a shape value kept per row instead of per voice would
    // show up as equal values below.
    render(*synth, {noteOn(0, 40), noteOn(0, 127)}, 256);
    ASSERT_EQ(voiceCount(), 2);
    const double nyquist = kRate / 2;
    // The value falls linearly with the note's increment and stops at 0 instead of going negative,
    // which is what note 127 shows.
    const double k40 = 1 - 48 * synth->noteIncrement()[40] / nyquist;
    EXPECT_DOUBLE_EQ(voice(0).rows[0].shapeValue, k40);
    EXPECT_EQ(voice(1).rows[0].shapeValue, 0.0);  // above the limit: a sine
    // A width change reaches both sounding voices, each with its own note.
    set(0, kWidth, 0.5f);
    // No events here: the held notes play on, and the new width is checked after one more block.
    // Width 0.5 scales the value by 0.25, which is (1 - 0.5) squared.
    render(*synth, {}, 256);
    EXPECT_DOUBLE_EQ(voice(0).rows[0].shapeValue, 0.25 * k40);
    EXPECT_EQ(voice(1).rows[0].shapeValue, 0.0);
}

TEST_F(EngineTest, PulseAboveNyquistIsSilent) {
    // Nyquist is now 11025 Hz, while note 127 is about 12544 Hz; at 44100 Hz its fundamental would
    // still fit.
    synth->setSampleRate(22050.0f);  // note 127 lies above Nyquist: no harmonic fits
    set(0, kSignalType, 0.25f);
    set(0, kSustain, 1.0f);
    Stereo out = render(*synth, {noteOn(0, 127)}, 4096);
    EXPECT_EQ(peak(out.left), 0.0);
    EXPECT_EQ(voice(0).rows[0].shapeValue, 0.0);
}

TEST_F(EngineTest, NoiseHoldsEachValueForItsWidth) {
    struct Case {
        float width;
        int run;
    };
    for (Case c : {Case{0.0f, 1}, Case{1.0f, 168}, Case{0.5f, 85}}) {
        SCOPED_TRACE(c.width);
        SetUp();
        set(0, kSignalType, 0.75f);
        set(0, kWidth, c.width);
        set(0, kSustain, 1.0f);
        set(0, kAttack, 1.0f);
        Stereo out = render(*synth, {noteOn(0, 60)}, 8192);
        // Past the attack the amplitude is steady, so equal neighbours are one held value.
        std::vector<int> runs;
        int length = 1;
        // The window opens in the middle of a hold, so the first run may be cut short; the check
        // below skips it.
        for (size_t i = 2001; i < out.left.size(); ++i) {
            if (out.left[i] == out.left[i - 1]) {
                ++length;
            } else {
                runs.push_back(length);
                length = 1;
            }
        }
        // At least four runs are needed, or the divisibility loop, which skips the first and last,
        // would have next to nothing to check.
        ASSERT_GT(runs.size(), 3u);
        // Two draws may repeat a value by chance, which joins two holds into one run.
        for (size_t i = 1; i + 1 < runs.size(); ++i) ASSERT_EQ(runs[i] % c.run, 0) << i;
        if (c.run == 1) {
            // Every length divides by 1, so for this width the count is the real test: 6191
            // comparisons must give more than 6171 runs, which allows at most 19 chance repeats.
            EXPECT_GT(runs.size(), out.left.size() - 2001 - 20);
        }
        EXPECT_LE(peak(out.left), kFullPeak * 1.0001);
        TearDown();
    }
}

TEST(Noise, IsTheSameInEveryInstance) {
    // Each call builds its own instance, and the second note enters at frame 300 while the first
    // is sounding. Noise state shared between instances would let the second call carry on where
    // the first stopped and break the exact match.
    auto play = [] {
        EngineRig synth;
        synth.setProgram(10);
        synth.setParameter(rowParamIndex(0, rowlocal::kSignalType), 0.75f);
        return render(synth, {noteOn(0, 60), noteOn(300, 64)}, 4096).left;
    };
    EXPECT_EQ(play(), play());
}

}  // namespace
}  // namespace velmora::test
