// Scala tunings: the scale and keyboard mapping files, the frequencies they give every note, and
// the engine playing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "performance/scala_tuning.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

ScalaScale scaleOf(const std::string& text) {
    ScalaScale s;
    char error[160] = {};
    EXPECT_TRUE(readScalaScale(text.data(), text.size(), s, error, sizeof error)) << error;
    return s;
}

KeyMapping mappingOf(const std::string& text) {
    KeyMapping m;
    char error[160] = {};
    EXPECT_TRUE(readKeyMapping(text.data(), text.size(), m, error, sizeof error)) << error;
    return m;
}

NoteFrequencies tuned(const ScalaScale& s, const KeyMapping& m) {
    NoteFrequencies f;
    char error[160] = {};
    EXPECT_TRUE(tuneNotes(s, m, f, error, sizeof error)) << error;
    return f;
}

std::string equalScale(int steps) {
    std::string text = "! equal.scl\n!\n" + std::to_string(steps) + "-tone equal temperament\n " +
                       std::to_string(steps) + "\n!\n";
    for (int k = 1; k <= steps; ++k) {
        char line[64];
        snprintf(line, sizeof line, " %.6f\n", 1200.0 * k / steps);
        text += line;
    }
    return text;
}

const char kJust[] =
    "! just.scl\n"
    "Just major, in ratios\n"
    "7\n"
    "9/8\n5/4\n4/3 fourth\n3/2\n5/3\n15/8\n2\n";

const char kA432[] =
    "! A at 432 Hz, twelve keys a period\r\n"
    "0\r\n0\r\n127\r\n60\r\n69\r\n432.0\r\n0\r\n";

double cents(double a, double b) { return 1200.0 * std::log2(a / b); }

TEST(ScalaTuning, FilesGiveTheFrequenciesTheyDescribe) {
    const double c4 = 261.6255653005986;
    struct Case {
        const char* what;
        ScalaScale scale;
        KeyMapping mapping;
        int key;
        double hz;
    };
    const ScalaScale et19 = scaleOf(equalScale(19));
    const ScalaScale just = scaleOf(kJust);
    const KeyMapping linear = linearKeyMapping();
    const Case cases[] = {
        {"19-tone: middle C is 1/1", et19, linear, 60, c4},
        {"19-tone: one step", et19, linear, 61, c4 * std::pow(2.0, 1.0 / 19)},
        {"19-tone: nineteen steps make the octave", et19, linear, 79, 2 * c4},
        {"19-tone: below middle C", et19, linear, 41, c4 / 2},
        {"just: the third", just, linear, 62, c4 * 5 / 4},
        {"just: the fifth", just, linear, 64, c4 * 3 / 2},
        {"just: the octave's seventh key", just, linear, 67, c4 * 2},
        {"just: below middle C", just, linear, 59, c4 * 15 / 16},
        {"12-tone at A = 432 Hz: A", scaleOf(equalScale(12)), mappingOf(kA432), 69, 432.0},
        {"12-tone at A = 432 Hz: C", scaleOf(equalScale(12)), mappingOf(kA432), 60, 432.0 * std::pow(2.0, -9 / 12.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NoteFrequencies f = tuned(c.scale, c.mapping);
        ASSERT_TRUE(f.sounds[c.key]);
        EXPECT_NEAR(cents(f.hz[c.key], c.hz), 0.0, 1e-6);
    }
}

TEST(ScalaTuning, AMappingPlaysItsDegreesAndLeavesItsOtherKeysSilent) {
    // Seven white keys a period on the just scale, the black keys silent, only keys 48..84.
    const char kWhite[] =
        "12\n48\n84\n60\n60\n261.6255653005986\n7\n"
        "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";
    const NoteFrequencies f = tuned(scaleOf(kJust), mappingOf(kWhite));
    const double c4 = 261.6255653005986;
    EXPECT_NEAR(cents(f.hz[64], c4 * 5 / 4), 0.0, 1e-6);   // E: degree 2
    EXPECT_NEAR(cents(f.hz[72], c4 * 2), 0.0, 1e-6);       // C above: degree 7, the period
    EXPECT_NEAR(cents(f.hz[55], c4 * 3 / 4), 0.0, 1e-6);   // G below: degree 4 an octave down
    EXPECT_FALSE(f.sounds[61]);                           // a black key
    EXPECT_FALSE(f.sounds[47]);                           // below the first key
    EXPECT_FALSE(f.sounds[85]);                           // above the last key
    // A mapping shorter than its size leaves the rest of each period silent.
    const NoteFrequencies shortMap = tuned(scaleOf(kJust), mappingOf("12\n0\n127\n60\n60\n261.6\n7\n0\n1\n"));
    EXPECT_TRUE(shortMap.sounds[61]);
    EXPECT_FALSE(shortMap.sounds[62]);
}

TEST(ScalaTuning, DamagedFilesNameTheirLine) {
    struct Case {
        const char* what;
        bool scale;  // else a keyboard mapping
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", true, "", "line 1: the scale has no description line"},
        {"no count", true, "desc\n", "line 2: expected the number of notes"},
        {"count not a number", true, "desc\nseven\n", "line 2: expected the number of notes"},
        {"count zero", true, "desc\n0\n", "line 2: the number of notes must be 1..1024"},
        {"too many notes", true, "desc\n5000\n", "line 2: the number of notes must be 1..1024"},
        {"too few notes", true, "desc\n3\n100.0\n! comment\n200.0\n", "line 6: the file ends before the last note"},
        {"a word for a note", true, "desc\n2\n100.0\nfifth\n", "line 4: expected a note in cents or as a ratio"},
        {"a broken ratio", true, "desc\n1\n3/\n", "line 3: expected a ratio's denominator"},
        {"a zero ratio", true, "desc\n1\n0/1\n", "line 3: a ratio must be above zero"},
        {"a negative ratio", true, "desc\n1\n-3/2\n", "line 3: expected a note in cents or as a ratio"},
        {"cents glued to text", true, "desc\n1\n1200.0x\n", "line 3: expected a note in cents or as a ratio"},
        {"a period at 1/1", true, "desc\n1\n0.0\n", "line 3: the period (the last note) must be above 1/1"},
        {"mapping: no size", false, "! only a comment\n", "line 2: expected the size of the mapping, 0..128"},
        {"mapping: size too large", false, "300\n", "line 1: expected the size of the mapping, 0..128"},
        {"mapping: last key out of range", false, "0\n0\n128\n", "line 3: expected the last key, 0..127"},
        {"mapping: no frequency", false, "0\n0\n127\n60\n69\n", "line 6: expected the reference frequency in Hz, 0.01..100000"},
        {"mapping: a frequency of zero", false, "0\n0\n127\n60\n69\n0\n0\n", "line 6: expected the reference frequency in Hz, 0.01..100000"},
        {"mapping: a word for a degree", false, "2\n0\n127\n60\n69\n440.0\n12\n0\nseven\n", "line 9: expected a scale degree or x"},
        {"mapping: more entries than its size", false, "1\n0\n127\n60\n60\n440.0\n12\n0\n1\n", "line 9: more entries than the size of the mapping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char error[160] = {};
        ScalaScale s = scaleOf(kJust);
        KeyMapping m;
        m.middle = 42;
        const bool read = c.scale ? readScalaScale(c.text.data(), c.text.size(), s, error, sizeof error)
                                  : readKeyMapping(c.text.data(), c.text.size(), m, error, sizeof error);
        EXPECT_FALSE(read);
        EXPECT_STREQ(error, c.message);
        EXPECT_EQ(s.count, 7);     // the scale as it was
        EXPECT_EQ(m.middle, 42);   // the mapping as it was
    }
    // A reference key on a silent entry gives no frequency at all.
    const KeyMapping silentReference = mappingOf("2\n0\n127\n60\n61\n440.0\n1\n0\nx\n");
    NoteFrequencies f;
    char error[160] = {};
    EXPECT_FALSE(tuneNotes(scaleOf(kJust), silentReference, f, error, sizeof error));
    EXPECT_STREQ(error, "line 5: the reference key plays no scale degree");
}

class TuningTest : public EngineTest {};

Stereo playScale(EngineRig& rig) {
    std::vector<MidiAt> events;
    for (int k = 0; k < 8; ++k) {
        events.push_back(noteOn(k * 4000, 40 + 7 * k));
        events.push_back(noteOff(k * 4000 + 3000, 40 + 7 * k));
    }
    return render(rig, events, 36000);
}

// Twelve-tone equal temperament from a file plays exactly what standard tuning plays, glide and
// transposition included.
TEST_F(TuningTest, TwelveToneEqualFromAFileIsBitForBitStandardTuning) {
    sineRow(0);
    synth->setParameter(134, 0.02f);  // glide
    synth->signal(0).transposeNote = 65;  // five keys up
    const Stereo standard = playScale(*synth);
    SetUp();
    sineRow(0);
    synth->setParameter(134, 0.02f);
    synth->signal(0).transposeNote = 65;  // five keys up
    const NoteFrequencies f = tuned(scaleOf(equalScale(12)), linearKeyMapping());
    EXPECT_TRUE(synth->instrument.setTuning(&f));
    const Stereo fromFile = playScale(*synth);
    ASSERT_EQ(standard.left.size(), fromFile.left.size());
    EXPECT_EQ(0, memcmp(standard.left.data(), fromFile.left.data(), standard.left.size() * sizeof(float)));
    EXPECT_EQ(0, memcmp(standard.right.data(), fromFile.right.data(), standard.right.size() * sizeof(float)));
}

TEST_F(TuningTest, RenderedPitchesFollowTheTuning) {
    struct Case {
        const char* what;
        ScalaScale scale;
        KeyMapping mapping;
        int key;
    };
    const Case cases[] = {
        {"19-tone equal", scaleOf(equalScale(19)), linearKeyMapping(), 71},
        {"just, in ratios", scaleOf(kJust), linearKeyMapping(), 64},
        {"A at 432 Hz", scaleOf(equalScale(12)), mappingOf(kA432), 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sineRow(0);
        const NoteFrequencies f = tuned(c.scale, c.mapping);
        EXPECT_FALSE(synth->instrument.setTuning(&f));
        const Stereo out = render(*synth, {noteOn(0, c.key)}, 3 * 44100);
        const double hz = zeroCrossingHz(out.left, kRate, 22050, out.left.size());
        EXPECT_NEAR(cents(hz, f.hz[c.key]), 0.0, 0.1);
    }
}

TEST_F(TuningTest, SilentKeysPlayNoVoiceAndStandardTuningComesBack) {
    sineRow(0);
    const NoteFrequencies f =
        tuned(scaleOf(kJust), mappingOf("12\n0\n127\n60\n60\n261.6255653005986\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n"));
    synth->instrument.setTuning(&f);
    render(*synth, {noteOn(0, 61)}, 256);
    EXPECT_EQ(voiceCount(), 0);
    render(*synth, {noteOn(0, 62)}, 256);
    EXPECT_EQ(voiceCount(), 1);
    EXPECT_TRUE(synth->instrument.setTuning(nullptr));
    render(*synth, {noteOn(0, 61)}, 256);
    EXPECT_EQ(voiceCount(), 2);
    EXPECT_DOUBLE_EQ(voice(1).rows[0].baseIncrement, synth->noteIncrement()[61]);
}

}  // namespace
}  // namespace velmora::test
