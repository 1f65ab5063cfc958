/*
 * Draws the small two-frame bitmaps, the second frame directly below the first, so a frame starts
 * at its index times the frame height. The raised buttons share face() for the body and
 * buttonText() for the lettering colours, then add their own mark. The value box and the note
 * marker paint their own surfaces. Bitmap sizes have to match kBitmapShapes.
 */
#include "resources/skin/buttons.h"

#include <cmath>

#include "resources/skin/palette.h"

namespace skin {

namespace {

namespace pal = palette;

// One frame of a small raised button at row y0 of the bitmap.
void face(Pixmap& p, int y0, int w, int h, bool lit) {
    const CRect r{0, y0, w, y0 + h};
    // Fills the whole frame first; the gradient is inset by one pixel and leaves this colour as
    // the border.
    fillRect(p, r, pal::kKnobShadow);
    fillVGradient(p, {1, y0 + 1, w - 1, y0 + h - 1}, lit ? pal::kLitTop : pal::kButtonTop,
                  lit ? pal::kLitBottom : pal::kButtonBottom);
    // Replaces the gradient's first row, so it has to come after it.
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

Pixmap textButton(int w, int h, const char* text) {
    Pixmap p(w, 2 * h, gui::kBlackCColor);
    for (int frame = 0; frame < 2; ++frame) {
        const int y0 = frame * h;
        face(p, y0, w, h, frame == 1);
        const TextStyle s = buttonText(frame == 1);
        drawLabel(p, text, w / 2 + (measureText(text, s) % 2 == 0 ? 0 : 1), y0 + h - 2, Align::Centre, s);
    }
    return p;
}

Pixmap valueBox() {
    Pixmap p(23, 16, pal::kBezelDark);
    for (int frame = 0; frame < 2; ++frame) {
        const int y0 = frame * 8;
        // Covers rows 1 to 7 of the 8, so the dark bezel shows only at the top and sides.
        fillVGradient(p, {1, y0 + 1, 22, y0 + 8}, pal::kFieldTop, pal::kField);
        fillRect(p, {1, y0 + 7, 22, y0 + 8}, pal::kScreenTop);
    }
    return p;
}

Pixmap loadButton() {
    Pixmap p(15, 20, gui::kBlackCColor);
    for (int frame = 0; frame < 2; ++frame) {
        const int y0 = frame * 10;
        const bool lit = frame == 1;
        face(p, y0, 15, 10, lit);
        const CColor ink = lit ? pal::kLitText : pal::kButtonText;
        // An arrow up out of a tray.
        paintShape(
            p, {0, y0, 15, y0 + 10},
            [=](double x, double y) {
                // The head widens downwards from its tip at y0 + 1.8 to y0 + 5, where the stem
                // starts; there it reaches 3.2 * 1.05 = 3.36 to each side.
                const double cx = 7.5, top = y0 + 1.8;
                return y >= top && y <= top + 3.2 && std::abs(x - cx) <= (y - top) * 1.05;
            },
            [=](double, double) { return ink; });
        fillRect(p, {7, y0 + 5, 8, y0 + 7}, ink);
        fillRect(p, {4, y0 + 7, 11, y0 + 8}, ink);
    }
    return p;
}

Pixmap helpButton() {
    Pixmap p(14, 36, gui::kBlackCColor);
    for (int frame = 0; frame < 2; ++frame) {
        const int y0 = frame * 18;
        face(p, y0, 14, 18, frame == 1);
        TextStyle s = buttonText(frame == 1);
        s.size = 11;
        drawLabel(p, "?", 7, y0 + 13, Align::Centre, s);
    }
    return p;
}

Pixmap chainButton() {
    Pixmap p(13, 26, gui::kBlackCColor);
    for (int frame = 0; frame < 2; ++frame) {
        const int y0 = frame * 13;
        const bool lit = frame == 1;
        face(p, y0, 13, 13, lit);
        const CColor ink = lit ? pal::kLitText : pal::kButtonText;
        // Runs to y0 + 7, past the head's base at y0 + 6.6, so no gap shows between stem and head.
        fillRect(p, {6, y0 + 3, 7, y0 + 7}, ink);
        paintShape(
            p, {0, y0, 13, y0 + 13},
            [=](double x, double y) {
                const double tip = y0 + 10.4, base = y0 + 6.6;
                return y >= base && y <= tip && std::abs(x - 6.5) <= (tip - y) * 0.95;
            },
            [=](double, double) { return ink; });
    }
    return p;
}

Pixmap noteMarker() {
    Pixmap p(12, 14, pal::kBezelDark);
    // Six of the frame's seven rows are filled; row 6 stays dark as the lower edge, as row 13 does
    // for the second frame.
    fillVGradient(p, {1, 0, 11, 6}, pal::kScreenTop, pal::kScreenBottom);
    // While waiting for a key, the marker lights up.
    fillVGradient(p, {1, 7, 11, 13}, pal::kLitTop, pal::kLitBottom);
    return p;
}

}  // namespace skin
