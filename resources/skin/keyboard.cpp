#include "resources/skin/keyboard.h"

#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

// Within an octave: the white keys' left edges (the last one ends at 72) and the black keys.
constexpr int kWhiteLeft[8] = {0, 10, 20, 31, 41, 51, 62, 72};
struct Span {
    int left, width;
};
constexpr Span kBlack[5] = {{6, 7}, {19, 6}, {37, 7}, {49, 6}, {60, 7}};

// White keys over rows [y0, y0 + h) of the bitmap; top is the row the keys start at on screen
// (the upper part starts the key, the lower part ends it).
void whiteKeys(Surface& p, int y0, int h, bool upper, bool pressed) {
    const CColor top = pressed ? pal::kPressedTop : pal::kIvoryTop;
    const CColor bottom = pressed ? pal::kPressedBottom : pal::kIvoryBottom;
    // One gradient over the whole key height (34 + 22), so both parts join smoothly.
    const int keyRow0 = upper ? 0 : 34;
    for (int y = 0; y < h; ++y) {
        const double t = double(keyRow0 + y) / 55.0;
        fillRect(p, {0, y0 + y, kOctaveWidth, y0 + y + 1}, mix(top, bottom, t));
    }
    if (upper) {
        // The shadow of the key bed's front edge.
        blendRect(p, {0, y0, kOctaveWidth, y0 + 1}, rgb(0, 0, 0), 150);
        blendRect(p, {0, y0 + 1, kOctaveWidth, y0 + 2}, rgb(0, 0, 0), 70);
    } else {
        // The keys' front: a rounded lip.
        blendRect(p, {0, y0 + h - 3, kOctaveWidth, y0 + h - 2}, rgb(0, 0, 0), 20);
        blendRect(p, {0, y0 + h - 2, kOctaveWidth, y0 + h - 1}, rgb(0, 0, 0), 60);
        blendRect(p, {0, y0 + h - 1, kOctaveWidth, y0 + h}, rgb(0, 0, 0), 130);
    }
    // The gaps: the last column of each white key.
    for (int k = 1; k < 8; ++k) {
        const int x = kWhiteLeft[k] - 1;
        fillRect(p, {x, y0, x + 1, y0 + h}, pal::kKeyGap);
        if (!pressed) blendRect(p, {x - 1, y0, x, y0 + h}, rgb(0, 0, 0), 18);
    }
}

void blackKeys(Surface& p, int y0, bool pressed) {
    const int h = 34;
    for (const Span& b : kBlack) {
        const int x0 = b.left, x1 = b.left + b.width;
        fillRect(p, {x0, y0, x1, y0 + h}, pal::kEbonyTop);
        // The key's top face, lit from above; the front end lighter.
        const CColor face = pressed ? pal::kEbonyPressed : pal::kEbonyFace;
        fillVGradient(p, {x0 + 1, y0, x1 - 1, y0 + h - 5}, pal::kEbonyTop, face);
        fillVGradient(p, {x0 + 1, y0 + h - 5, x1 - 1, y0 + h - 1}, mix(face, rgb(255, 255, 255), 0.18), face);
        blendRect(p, {x0 + 1, y0, x0 + 2, y0 + h - 5}, rgb(255, 255, 255), 22);
    }
}

}  // namespace

Surface keysLower(Scale scale) {
    return stackFrames(kOctaveWidth, 22, 2, gui::kBlackCColor, scale,
                       [](Surface& p, int frame) { whiteKeys(p, 0, 22, false, frame == 1); });
}

Surface keysUpper(Scale scale) {
    return stackFrames(kOctaveWidth, 34, 2, gui::kBlackCColor, scale, [](Surface& p, int frame) {
        whiteKeys(p, 0, 34, true, frame == 1);
        blackKeys(p, 0, frame == 1);
    });
}

}  // namespace skin
