#include "core/params/catalogue/keyboard_catalogue.h"

#include <cmath>
#include <cstdio>

namespace velmora {

const char* const kNoteLetters[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

namespace {
constexpr int kWhiteIndex[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
constexpr int kWhiteSemitone[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kUpperWidths[12] = {6, 7, 6, 6, 6, 6, 7, 5, 6, 5, 7, 5};
constexpr int kLowerWidths[7] = {10, 10, 11, 10, 10, 11, 10};
constexpr int kUpperHeight = 34;
constexpr int kLowerHeight = 22;

}  // namespace

void noteName(char* out, size_t size, int note) {
    if (note < 0 || note >= 128) {
        std::snprintf(out, size, "Er");
        return;
    }
    int semitone = (note - kKeyboardLowestNote) % 12;
    if (semitone < 0) semitone += 12;
    const int octave = int(std::floor((note - kKeyboardLowestNote) / 12.0));
    std::snprintf(out, size, "%s%d", kNoteLetters[semitone], octave);
}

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

void describeKeys(ParamDesc* descs, int x, int y) {
    char name[16];
    int px = x;
    for (int local = 0; local < kUpperKeyCount; ++local) {
        int note = kKeyboardLowestNote + local;
        int w = kUpperWidths[local % 12];
        noteName(name, sizeof name, note);
        descs[local].set(kKeyUpper, px, y, name, "keytop", note, w, kUpperHeight, kCurvePlain);
        px += w;
    }
    px = x;
    for (int local = kUpperKeyCount; local < kKeyboardCount; ++local) {
        int note = keyParamNote(local);
        int w = kLowerWidths[(local - kUpperKeyCount) % kWhiteKeysPerOctave];
        noteName(name, sizeof name, note);
        descs[local].set(kKeyLower, px, y + kUpperHeight, name, "keybot", note, w, kLowerHeight, kCurvePlain);
        px += w;
    }
}

}  // namespace velmora
