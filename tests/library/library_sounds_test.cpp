// Every library sound played through the built plug-in, as a host plays a preset: its level on
// a note and on a triad, its answer to velocity, to the mod wheel or aftertouch, and how far
// it lies from every other sound.
//
// Distinct: two sounds differ when the third-octave spectra of their held notes (each relative
// to its own loudest band, floored at -60 dB) differ by at least 3 dB RMS, or their loudness
// contours in 50 ms steps (the same way relative) do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/params/programs/sound_library.h"
#include "tests/library/sound_audition.h"

namespace velmora::test {
namespace {

constexpr double kAudibleDb = 3.0;

struct Auditions {
    std::vector<Audition> takes;
    std::string error;
    Auditions() {
        takes.resize(std::size_t(librarySoundCount()));
        for (int i = 0; i < librarySoundCount() && error.empty(); ++i) {
            ProgramRecord record;
            loadLibrarySound(librarySound(i), record);
            if (!audition(VELMORA_PLUGIN_PATH, record, auditionNote(librarySound(i).category), takes[std::size_t(i)], error))
                error = std::string(librarySound(i).name) + ": " + error;
        }
    }
};

const Auditions& auditions() {
    static const Auditions a;
    return a;
}

class LibrarySounds : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(auditions().error.empty()) << auditions().error; }
    const Audition& take(int i) { return auditions().takes[std::size_t(i)]; }
};

TEST_F(LibrarySounds, PlayBetweenMinusTwelveAndMinusOneDbfs) {
    for (int i = 0; i < librarySoundCount(); ++i) {
        SCOPED_TRACE(librarySound(i).name);
        EXPECT_GE(take(i).note.peakDb, -12.0);
        EXPECT_LE(take(i).note.peakDb, -1.0);
        EXPECT_GE(take(i).chord.peakDb, -12.0);
        EXPECT_LE(take(i).chord.peakDb, -1.0);
    }
}

// At least 6 dB louder at velocity 127 than at 20, or clearly brighter (the spectral centroid
// a quarter higher).
TEST_F(LibrarySounds, AnswerVelocity) {
    for (int i = 0; i < librarySoundCount(); ++i) {
        const Audition& t = take(i);
        const double louder = t.note.peakDb - t.soft.peakDb;
        const double brighter = t.note.centroidHz / std::max(t.soft.centroidHz, 1.0);
        EXPECT_TRUE(louder >= 6.0 || brighter >= 1.25)
            << librarySound(i).name << ": " << louder << " dB louder, centroid x" << brighter;
    }
}

TEST_F(LibrarySounds, HalfAnswerTheModWheelOrAftertouch) {
    int answering = 0;
    for (int i = 0; i < librarySoundCount(); ++i)
        answering += std::max(changeDb(take(i).note, take(i).modWheel), changeDb(take(i).note, take(i).aftertouch)) >=
                     kAudibleDb;
    EXPECT_GE(2 * answering, librarySoundCount()) << answering << " of " << librarySoundCount();
}

TEST_F(LibrarySounds, DifferFromEachOther) {
    for (int i = 0; i < librarySoundCount(); ++i)
        for (int j = i + 1; j < librarySoundCount(); ++j) {
            const double spectrum = spectrumDistance(take(i).note, take(j).note);
            const double contour = contourDistance(take(i).note, take(j).note);
            EXPECT_GE(std::max(spectrum, contour), kAudibleDb)
                << librarySound(i).name << " and " << librarySound(j).name << ": spectra " << spectrum
                << " dB, contours " << contour << " dB apart";
        }
}

}  // namespace
}  // namespace velmora::test
