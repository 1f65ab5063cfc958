// Prints the measures of the library's sound files as the library test judges them, for
// designing sounds: library_audition PLUGIN LIBRARY_FOLDER [NAME_PART...].
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/library/table/sound_source.h"
#include "tests/library/sound_audition.h"

using namespace velmora;

// Auditions every sound even when name parts narrow the list, because the nearest column compares
// each printed sound with the whole library. It exits with 2 on missing arguments, and with 1 on
// an unreadable folder or the first sound that fails to play, before the table starts.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: library_audition PLUGIN LIBRARY_FOLDER [NAME_PART...]\n");
        return 2;
    }
    std::vector<library::SoundSource> sounds;
    std::string error;
    if (!library::readSoundFolder(std::string(argv[2]) + "/sounds", sounds, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<test::Audition> takes(sounds.size());
    // With no name part every sound is printed; otherwise one matching part is enough. Case
    // counts, and a part is also searched for in the folder portion of the stored file string.
    std::vector<bool> wanted(sounds.size(), argc == 3);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        for (int a = 3; a < argc; ++a)
            if (sounds[i].file.find(argv[a]) != std::string::npos) wanted[i] = true;
        ProgramRecord record;
        // Parameters the sound does not list keep a new program's values.
        record.setNew();
        for (const auto& value : sounds[i].values) record.valueOf(value.index) = float(value.value);
        if (!test::audition(argv[1], record, test::auditionNote(sounds[i].category), takes[i], error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%-24s %6s %6s %6s %6s %6s %6s  %s\n", "file", "note", "chord", "vel", "bright", "wheel", "aftt",
                "nearest");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (!wanted[i]) continue;
        const test::Audition& t = takes[i];
        // Starts above any real distance, so a library of one sound prints 1e9 and no name.
        double nearest = 1e9;
        std::string nearestName;
        for (std::size_t j = 0; j < sounds.size(); ++j) {
            if (j == i) continue;
            // The larger distance decides, so sounds are near only when both measures agree: 2 dB
            // in spectrum and 5 dB in contour count as 5.
            const double d = std::max(test::spectrumDistance(t.note, takes[j].note),
                                      test::contourDistance(t.note, takes[j].note));
            if (d < nearest) nearest = d, nearestName = sounds[j].name;
        }
        // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
        // string.
        const std::string file = sounds[i].file.substr(sounds[i].file.rfind('/') + 1);
        // The 1 Hz floor keeps the brightness ratio finite when the soft take is silent and its
        // centroid is 0.
        std::printf("%-24s %6.1f %6.1f %6.1f %6.2f %6.1f %6.1f  %.1f %s\n", file.c_str(), t.note.peakDb,
                    t.chord.peakDb, t.note.peakDb - t.soft.peakDb, t.note.centroidHz / std::max(t.soft.centroidHz, 1.0),
                    test::changeDb(t.note, t.modWheel), test::changeDb(t.note, t.aftertouch), nearest,
                    nearestName.c_str());
    }
    return 0;
}
