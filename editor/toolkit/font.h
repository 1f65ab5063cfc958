// Text from the font embedded in the toolkit (Liberation Sans, metrically compatible with
// Arial), rasterised with anti-aliasing. Font ids as the editor names them: 3 is 12 px,
// 4 is 11 px, 5 is 10 px, 6 is 9 px; size 0 takes the id's own size.
#pragma once

#include "editor/toolkit/pixmap.h"

namespace gui {

enum FontStyle : int { kPlainFace = 0, kBoldFace = 1 };

struct FontSpec {
    int id = 3;
    int size = 0;   // pixels of the em; 0 = the id's size
    int style = kPlainFace;
};

// The pixel size a font description asks for (its own size, or its id's).
int fontPixels(const FontSpec& font);

// Width in pixels of the text's advance.
int textWidth(const char* text, const FontSpec& font);
// Ascent and descent (positive) in pixels, rounded outwards.
int fontAscent(const FontSpec& font);
int fontDescent(const FontSpec& font);
// The rows the font's glyphs reach above the baseline (ink, the parentheses' top) and below it
// (their bottom), as drawn: tighter than the ascent and descent, which leave room for accents.
int inkAscent(const FontSpec& font);
int inkDescent(const FontSpec& font);

// Draws the text with its baseline at y, starting at x, only inside clip.
void drawText(Pixmap& target, const CRect& clip, int x, int baseline, const char* text, const FontSpec& font,
              CColor color);

}  // namespace gui
