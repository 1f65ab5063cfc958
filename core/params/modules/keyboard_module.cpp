#include "core/params/modules/keyboard_module.h"

#include <cstdio>

#include "core/params/catalogue/keyboard_catalogue.h"

namespace velmora {

namespace {
constexpr int kUpperWidths[12] = {6, 7, 6, 6, 6, 6, 7, 5, 6, 5, 7, 5};
constexpr int kLowerWidths[7] = {10, 10, 11, 10, 10, 11, 10};
constexpr int kUpperHeight = 34;
constexpr int kLowerHeight = 22;

void keyName(char (&out)[16], int note) {
    int n = note - kKeyboardLowestNote;
    snprintf(out, sizeof out, "%s%d", kNoteLetters[n % 12], n / 12);
}
}  // namespace

void KeyboardModule::init(int x, int y) {
    char name[16];
    int px = x;
    for (int local = 0; local < kUpperKeyCount; ++local) {
        int note = kKeyboardLowestNote + local;
        int w = kUpperWidths[local % 12];
        keyName(name, note);
        descs[local].set(kKeyUpper, px, y, name, "keytop", note, w, kUpperHeight, kCurvePlain);
        px += w;
    }
    px = x;
    for (int local = kUpperKeyCount; local < kKeyboardCount; ++local) {
        int note = keyParamNote(local);
        int w = kLowerWidths[(local - kUpperKeyCount) % kWhiteKeysPerOctave];
        keyName(name, note);
        descs[local].set(kKeyLower, px, y + kUpperHeight, name, "keybot", note, w, kLowerHeight, kCurvePlain);
        px += w;
    }
}

}  // namespace velmora
