// Scala tunings: the scale and keyboard mapping files, the frequencies they give every note, and
// the engine playing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "performance/scala_tuning.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Parses a scale the test expects to be valid. EXPECT_TRUE does not stop the test, so a refused
// text still hands a ScalaScale back to the caller, and the reader's message streamed into the
// failure tells which line was at fault.
ScalaScale scaleOf(const std::string& text) {
    ScalaScale s;
    char error[160] = {};
    EXPECT_TRUE(readScalaScale(text.data(), text.size(), s, error, sizeof error)) << error;
    return s;
}

// Works like scaleOf, for keyboard mappings: a refused text is reported with the reader's message
// and the test goes on.
KeyMapping mappingOf(const std::string& text) {
    KeyMapping m;
    char error[160] = {};
    EXPECT_TRUE(readKeyMapping(text.data(), text.size(), m, error, sizeof error)) << error;
    return m;
}

// Joins a scale and a mapping into one table indexed by key number: hz holds the frequency and
// sounds tells whether the key plays at all. Tests read the table directly or pass its address to
// setTuning.
NoteFrequencies tuned(const ScalaScale& s, const KeyMapping& m) {
    NoteFrequencies f;
    char error[160] = {};
    EXPECT_TRUE(tuneNotes(s, m, f, error, sizeof error)) << error;
    return f;
}

// Writes step k as 1200 * k / steps cents, so the last line is the octave, 1200.000000, which
// serves as the period. Six decimals round by at most 5e-7 cents: one step of 19 becomes
// 63.157895. With 12 steps each value is a whole hundred and nothing is lost, which the
// bit-for-bit tests below build on. The "!" lines check that comments are skipped before the
// description and before the notes.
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

// The 1/1 is not listed, so the seven notes are degrees 1 to 7 and the last one, a bare 2 meaning
// 2/1, is the period. "4/3 fourth" also checks that text after a note is ignored.
const char kJust[] =
    "! just.scl\n"
    "Just major, in ratios\n"
    "7\n"
    "9/8\n5/4\n4/3 fourth\n3/2\n5/3\n15/8\n2\n";

// The lines are size, first key, last key, middle key, reference key, reference frequency and the
// degree of the period. Size 0 maps the keys one after another to the scale's degrees. The lines
// end in CR LF to check that the reader copes with both line endings.
const char kA432[] =
    "! A at 432 Hz, twelve keys a period\r\n"
    "0\r\n0\r\n127\r\n60\r\n69\r\n432.0\r\n0\r\n";

// Signed distance from b up to a, with 1200 to the octave. Comparing in cents gives one tolerance
// the same musical meaning at low and high keys.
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
    // With a linear mapping, key 60 is degree 0 and each key moves one degree, whatever the
    // scale's length. So in 19-tone key 41 is 19 steps, one octave, below middle C. In the just
    // scale key 59 is degree 6 of the period below, 15/8 / 2 = 15/16. With A at 432 Hz, key 60
    // lies nine steps lower, at about 256.87 Hz.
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
        // Fatal, because the frequency of a key that does not sound would be meaningless to
        // compare.
        ASSERT_TRUE(f.sounds[c.key]);
        EXPECT_NEAR(cents(f.hz[c.key], c.hz), 0.0, 1e-6);
    }
}

TEST(ScalaTuning, AMappingPlaysItsDegreesAndLeavesItsOtherKeysSilent) {
    // Seven white keys a period on the just scale, the black keys silent, only keys 48..84.
    const char kWhite[] =
        "12\n48\n84\n60\n60\n261.6255653005986\n7\n"
        "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";
    // Entries repeat every 12 keys from key 60, and each repeat moves by degree 7, the period. Key
    // 64 is entry 4, degree 2, so 5/4. Key 55 is five keys under 60, which is entry 7 of the
    // repeat below: degree 4, 3/2, halved to 3/4.
    const NoteFrequencies f = tuned(scaleOf(kJust), mappingOf(kWhite));
    const double c4 = 261.6255653005986;
    EXPECT_NEAR(cents(f.hz[64], c4 * 5 / 4), 0.0, 1e-6);   // E: degree 2
    EXPECT_NEAR(cents(f.hz[72], c4 * 2), 0.0, 1e-6);       // C above: degree 7, the period
    EXPECT_NEAR(cents(f.hz[55], c4 * 3 / 4), 0.0, 1e-6);   // G below: degree 4 an octave down
    EXPECT_FALSE(f.sounds[61]);                           // a black key
    // Key 47 falls on entry 11, which holds degree 6, so the first key, 48, is what silences it
    // here.
    EXPECT_FALSE(f.sounds[47]);                           // below the first key
    EXPECT_FALSE(f.sounds[85]);                           // above the last key
    // A mapping shorter than its size leaves the rest of each period silent.
    const NoteFrequencies shortMap = tuned(scaleOf(kJust), mappingOf("12\n0\n127\n60\n60\n261.6\n7\n0\n1\n"));
    // The size says 12 but two entries follow. Key 61 is entry 1, degree 1; key 62 is entry 2,
    // which is absent and counts as silent.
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
        // Both outputs start with recognisable contents, seven notes and middle key 42, so that a
        // reader which stores values before it has accepted the whole file is caught by the checks
        // at the end of the loop.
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
    // The mapping has two entries, degree 0 and x. Reference key 61 is one above middle key 60 and
    // so lands on the x: 440 Hz cannot be tied to a degree, and tuneNotes itself must fail
    // although the file read well.
    NoteFrequencies f;
    char error[160] = {};
    EXPECT_FALSE(tuneNotes(scaleOf(kJust), silentReference, f, error, sizeof error));
    EXPECT_STREQ(error, "line 5: the reference key plays no scale degree");
}

// Adds a row that plays a recording to the engine fixture. Tests call SetUp() again between cases,
// so each case has to set its row and its tuning anew after that call.
class TuningTest : public EngineTest {
protected:
    // Row 0 plays a four-second 16-bit recording of a 440 Hz sine, unlooped, recorded at `base`.
    void sampleRow(int base) {
        // Four seconds leave room for keys above the base note, which use up the recording faster.
        // The highest one played below, seven steps of 19 up, runs at about 1.29 times the speed
        // and needs some 2.6 s of it for a two-second render.
        std::vector<int32_t> frames(4 * 44100);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = int32_t(std::lround(26000.0 * std::sin(2 * M_PI * kSampleHz * double(i) / 44100)));
        const std::string path =
            folder.write("sine440.wav", fixtures::waveFile(1, 44100, 16, fixtures::waveSamples(16, frames)));
        set(0, kSignalType, 1.0f);
        set(0, kSustain, 1.0f);
        set(0, kAttack, 1.0f);
        set(0, kSampleNote, float(base));
        // The path is passed one character per parameter, with a 0 to end it, and kLoadPoint is
        // set once the path is complete. Going through int8_t makes bytes above 127 negative: 0xC3
        // is sent as -61.
        for (size_t i = 0; i < path.size(); ++i) set(0, kPathFirst + int(i), float(int8_t(path[i])));
        set(0, kPathFirst + int(path.size()), 0.0f);
        set(0, kLoadPoint, 1.0f);
        // An ASSERT in a helper leaves the helper alone, not the calling test, so a failed load
        // shows up here first and then in the caller's checks.
        ASSERT_TRUE(synth->signal(0).sample.loaded);
    }
    static constexpr double kSampleHz = 440.0;
    TempFolder folder;
};

// Plays keys 40, 47, 54 and so on up to 89, one every 4000 frames and each held for 3000. The
// jumps of seven keys give glide a distance to cover, and 5000 frames remain after the last
// release.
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
    // setTuning returns true when the engine ends up in standard tuning: here for a table equal to
    // it, further down for null. The 19-tone, just and 432 Hz tables give false.
    EXPECT_TRUE(synth->instrument.setTuning(&f));
    const Stereo fromFile = playScale(*synth);
    // Must come first and be fatal, since memcmp reads as many bytes from the second render as the
    // first one has.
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
    // The expected pitches are near 390.8 Hz for eleven steps of 19, 392.4 Hz for the just fifth
    // and 432 Hz.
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
        // The first half second is left out, so the note's start does not disturb the count of
        // crossings. The 0.1 cents allowed below is about 0.02 Hz at 392 Hz.
        const double hz = zeroCrossingHz(out.left, kRate, 22050, out.left.size());
        EXPECT_NEAR(cents(hz, f.hz[c.key]), 0.0, 0.1);
    }
}

// A sample sounds at its own pitch on its base note; any other key plays it at the tuning's
// ratio of that key's frequency to the base note's.
TEST_F(TuningTest, SamplesPlayAtTheTuningsRatioToTheirBaseNote) {
    const int base = 64;
    // Key 64 lies five steps of 19 below the 432 Hz A, at about 360 Hz, while standard tuning has
    // it at 329.6 Hz. That is some 152 cents apart, well beyond the 50 asked for.
    const NoteFrequencies f = tuned(scaleOf(equalScale(19)), mappingOf(kA432));
    // The base note's own frequency differs from standard tuning's, so a sample tuned against
    // the standard base note would be off.
    ASSERT_GT(std::fabs(cents(f.hz[base], noteHz(base))), 50.0);
    struct Case {
        int key;
        int transpose;  // the row's transposition, 60 for none
    };
    const Case cases[] = {{64, 60}, {67, 60}, {71, 60}, {57, 60}, {40, 60}, {62, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + ", transposition " + std::to_string(c.transpose - 60));
        SetUp();
        sampleRow(base);
        set(0, kTransposeNote, float(c.transpose));
        EXPECT_FALSE(synth->instrument.setTuning(&f));
        const Stereo out = render(*synth, {noteOn(0, c.key)}, 2 * 44100);
        // Transposition moves to another key of the table and is not a fixed ratio. Key 62 with
        // transposition 65 sounds as key 67, three steps above the base, so 440 Hz becomes 440 *
        // 2^(3/19), about 490.9 Hz.
        const int sounding = c.key + c.transpose - 60;
        const double expected = kSampleHz * f.hz[sounding] / f.hz[base];
        const double hz = zeroCrossingHz(out.left, kRate, 11025, out.left.size());
        EXPECT_NEAR(cents(hz, expected), 0.0, 0.1);
    }
}

// Standard tuning plays a sample as it always did, also after another tuning was set and
// undone, and from a twelve-tone equal scale file.
TEST_F(TuningTest, SamplesUnderStandardTuningAreBitForBitUnchanged) {
    // None of the keys is the base note 62, so each note is resampled. Keys 60 and 67 overlap, and
    // 55 starts after the release of 60.
    const std::vector<MidiAt> events = {noteOn(0, 60), noteOn(9000, 67), noteOff(20000, 60), noteOn(26000, 55)};
    sampleRow(62);
    const Stereo standard = render(*synth, events, 40000);
    const NoteFrequencies et12 = tuned(scaleOf(equalScale(12)), linearKeyMapping());
    const NoteFrequencies et19 = tuned(scaleOf(equalScale(19)), mappingOf(kA432));
    struct Case {
        const char* what;
        const NoteFrequencies* before;  // a tuning set first, then replaced by `after`
        const NoteFrequencies* after;
        bool same;
    };
    // The last case expects a difference: it shows that the comparison does notice a changed
    // tuning, without which the two equal cases would prove little.
    const Case cases[] = {
        {"twelve-tone equal from a file", nullptr, &et12, true},
        {"19-tone, then standard tuning", &et19, nullptr, true},
        {"19-tone differs", nullptr, &et19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sampleRow(62);
        if (c.before) synth->instrument.setTuning(c.before);
        synth->instrument.setTuning(c.after);
        const Stereo out = render(*synth, events, 40000);
        ASSERT_EQ(standard.left.size(), out.left.size());
        const bool same = memcmp(standard.left.data(), out.left.data(), out.left.size() * sizeof(float)) == 0 &&
                          memcmp(standard.right.data(), out.right.data(), out.right.size() * sizeof(float)) == 0;
        EXPECT_EQ(same, c.same);
    }
}

// Key ranges count keys, not frequencies: under 19-tone equal temperament keys 62..64 lie
// lower than standard tuning's, and key 66 sounds inside standard 62..64, yet the range
// 62..64 admits exactly keys 62, 63 and 64.
TEST_F(TuningTest, KeyRangesCountKeysNotFrequencies) {
    const NoteFrequencies f = tuned(scaleOf(equalScale(19)), linearKeyMapping());
    // In 19-tone, key 66 is at about 325.6 Hz, under standard key 64 at 329.6 Hz, and key 62 at
    // about 281.4 Hz, under standard 62 at 293.7 Hz. These guards make sure that a range compared
    // by frequency would give a different answer from one compared by key.
    ASSERT_LT(f.hz[66], noteHz(64));
    ASSERT_LT(f.hz[62], noteHz(62));
    for (int key = 60; key <= 67; ++key) {
        SCOPED_TRACE("key " + std::to_string(key));
        SetUp();
        sineRow(0);
        set(0, kKeyLow, 62.0f);
        set(0, kKeyHigh, 64.0f);
        EXPECT_FALSE(synth->instrument.setTuning(&f));
        render(*synth, {noteOn(0, key)}, 64);
        // A voice starts for keys outside the range too; the range shows in the row's rowActive,
        // not in the number of voices.
        ASSERT_EQ(voiceCount(), 1);
        EXPECT_EQ(voice(0).rows[0].rowActive, key >= 62 && key <= 64 ? 1.0 : 0.0);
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
    // Key 62 is still held, so key 61, silent under the mapping, now becomes the second voice, at
    // index 1. Its increment must come from the engine's own standard table.
    render(*synth, {noteOn(0, 61)}, 256);
    EXPECT_EQ(voiceCount(), 2);
    EXPECT_DOUBLE_EQ(voice(1).rows[0].baseIncrement, synth->noteIncrement()[61]);
}

}  // namespace
}  // namespace velmora::test
