#include "core/params/catalogue/keyboard_catalogue.h"

namespace velmora {

const char* const kNoteLetters[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

namespace {
constexpr int kWhiteIndex[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
constexpr int kWhiteSemitone[7] = {0, 2, 4, 5, 7, 9, 11};
}  // namespace

int lowerKeyParam(int note) {
    if (note < kKeyboardLowestNote || note > kKeyboardHighestNote) return -1;
    int semitone = (note - kKeyboardLowestNote) % 12;
    int octave = (note - kKeyboardLowestNote) / 12;
    if (kWhiteIndex[semitone] < 0) return -1;
    return kUpperKeyCount + kWhiteKeysPerOctave * octave + kWhiteIndex[semitone];
}

int keyParamNote(int index) {
    if (index < 0) return -1;
    if (index < kUpperKeyCount) return kKeyboardLowestNote + index;
    int white = index - kUpperKeyCount;
    if (white >= kWhiteKeysPerOctave * 7) return -1;
    return kKeyboardLowestNote + 12 * (white / kWhiteKeysPerOctave) + kWhiteSemitone[white % kWhiteKeysPerOctave];
}

}  // namespace velmora
