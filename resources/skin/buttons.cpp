/*
 * Draws the editor's small two-frame bitmaps: buttons, the value box and the note marker. Each
 * public function gives stackFrames the size of one frame, the count and a painter that draws a
 * single frame from row 0. For the buttons, face lays the raised body first and the label or
 * symbol goes on top. Frame 1 is the lit state, except in the value box, which has none.
 */
#include "resources/skin/buttons.h"

#include <cmath>

#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

// One frame of a small raised button at row y0 of the bitmap.
void face(Surface& p, int y0, int w, int h, bool lit) {
    const CRect r{0, y0, w, y0 + h};
    // The shadow colour fills the whole frame, and the gradient set one pixel inside leaves it
    // showing as a border.
    fillRect(p, r, pal::kKnobShadow);
    fillVGradient(p, {1, y0 + 1, w - 1, y0 + h - 1}, lit ? pal::kLitTop : pal::kButtonTop,
                  lit ? pal::kLitBottom : pal::kButtonBottom);
    // Covers the gradient's top row, so it must come after it.
    fillRect(p, {1, y0 + 1, w - 1, y0 + 2}, lit ? rgb(255, 226, 170) : pal::kDividerLight);
}

TextStyle buttonText(bool lit) {
    TextStyle s;
    s.size = 7;
    s.colour = lit ? pal::kLitText : pal::kButtonText;
    s.shadow = false;
    return s;
}

}  // namespace

Surface textButton(int w, int h, const char* text, Scale scale) {
    return stackFrames(w, h, 2, gui::kBlackCColor, scale, [&](Surface& p, int frame) {
        face(p, 0, w, h, frame == 1);
        const TextStyle s = buttonText(frame == 1);
        // An odd text width moves the centre one pixel right: with w = 23 it is 11 for an even
        // width and 12 for an odd one.
        drawLabel(p, text, w / 2 + (measureText(text, s) % 2 == 0 ? 0 : 1), h - 2, Align::Centre, s);
    });
}

// The painter ignores the frame number, so both frames hold the same picture.
Surface valueBox(Scale scale) {
    return stackFrames(23, 8, 2, pal::kBezelDark, scale, [](Surface& p, int) {
        fillVGradient(p, {1, 1, 22, 8}, pal::kFieldTop, pal::kField);
        fillRect(p, {1, 7, 22, 8}, pal::kScreenTop);
    });
}

Surface loadButton(Scale scale) {
    return stackFrames(15, 10, 2, gui::kBlackCColor, scale, [](Surface& p, int frame) {
        const int y0 = 0;
        const bool lit = frame == 1;
        face(p, y0, 15, 10, lit);
        const CColor ink = lit ? pal::kLitText : pal::kButtonText;
        // An arrow up out of a tray.
        paintShape(
            p, {0, y0, 15, y0 + 10},
            [=](double x, double y) {
                // The head widens from its tip at 1.8 to 3.36 either side of the middle at 5.0,
                // where the shaft begins.
                const double cx = 7.5, top = y0 + 1.8;
                return y >= top && y <= top + 3.2 && std::abs(x - cx) <= (y - top) * 1.05;
            },
            [=](double, double) { return ink; });
        fillRect(p, {7, y0 + 5, 8, y0 + 7}, ink);
        fillRect(p, {4, y0 + 7, 11, y0 + 8}, ink);
    });
}

Surface helpButton(Scale scale) {
    return stackFrames(14, 18, 2, gui::kBlackCColor, scale, [](Surface& p, int frame) {
        face(p, 0, 14, 18, frame == 1);
        TextStyle s = buttonText(frame == 1);
        // Replaces the 7 that buttonText sets, as this button is taller.
        s.size = 11;
        drawLabel(p, "?", 7, 13, Align::Centre, s);
    });
}

Surface chainButton(Scale scale) {
    return stackFrames(13, 13, 2, gui::kBlackCColor, scale, [](Surface& p, int frame) {
        const int y0 = 0;
        const bool lit = frame == 1;
        face(p, y0, 13, 13, lit);
        const CColor ink = lit ? pal::kLitText : pal::kButtonText;
        // The stem ends at 7, past the head's base at 6.6, so no gap shows between them.
        fillRect(p, {6, y0 + 3, 7, y0 + 7}, ink);
        paintShape(
            p, {0, y0, 13, y0 + 13},
            [=](double x, double y) {
                // This arrow points down: its half-width is 3.61 at the base and shrinks to 0 at
                // the tip.
                const double tip = y0 + 10.4, base = y0 + 6.6;
                return y >= base && y <= tip && std::abs(x - 6.5) <= (tip - y) * 0.95;
            },
            [=](double, double) { return ink; });
    });
}

Surface noteMarker(Scale scale) {
    // While waiting for a key, the marker lights up (the second frame).
    return stackFrames(12, 7, 2, pal::kBezelDark, scale, [](Surface& p, int frame) {
        // Either fill covers rows 0 to 5 of 7, so the bezel colour stays at the bottom and both
        // sides but not at the top.
        if (frame == 0)
            fillVGradient(p, {1, 0, 11, 6}, pal::kScreenTop, pal::kScreenBottom);
        else
            fillVGradient(p, {1, 0, 11, 6}, pal::kLitTop, pal::kLitBottom);
    });
}

}  // namespace skin
