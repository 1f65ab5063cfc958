// Drawing primitives for the skin artwork on a gui::Pixmap: colours, gradients, anti-aliased
// shapes (by 4 x 4 supersampling) and engraved text through the toolkit's font.
#pragma once

#include <functional>

#include "editor/toolkit/font.h"
#include "editor/toolkit/pixmap.h"

namespace skin {

using gui::CColor;
using gui::CRect;
using gui::Pixmap;

constexpr CColor rgb(int r, int g, int b) { return {uint8_t(r), uint8_t(g), uint8_t(b), 0}; }
// a at t = 0, b at t = 1.
CColor mix(CColor a, CColor b, double t);
// Each channel times f, limited to 0..255.
CColor scale(CColor c, double f);

void fillRect(Pixmap& p, const CRect& r, CColor c);
// Mixes c over every pixel of r with coverage 0..255.
void blendRect(Pixmap& p, const CRect& r, CColor c, int coverage);
void fillVGradient(Pixmap& p, const CRect& r, CColor top, CColor bottom);
// One-pixel outline: light on the top and left edge, dark on the bottom and right edge.
void bevel(Pixmap& p, const CRect& r, CColor light, CColor dark);
void frameRect(Pixmap& p, const CRect& r, CColor c);

// A shape given by a test in continuous coordinates (pixel (i, j) covers i..i+1, j..j+1),
// painted over the pixels of box with the colour that colourAt gives at each pixel's centre,
// weighted by the covered part of the pixel and by opacity 0..1.
using Inside = std::function<bool(double x, double y)>;
using ColourAt = std::function<CColor(double x, double y)>;
void paintShape(Pixmap& p, const CRect& box, const Inside& inside, const ColourAt& colourAt, double opacity = 1.0);

void fillDisc(Pixmap& p, double cx, double cy, double r, CColor c, double opacity = 1.0);
// A disc shaded from top to bottom.
void fillDiscGradient(Pixmap& p, double cx, double cy, double r, CColor top, CColor bottom, double opacity = 1.0);
void fillRing(Pixmap& p, double cx, double cy, double r0, double r1, CColor c, double opacity = 1.0);
void fillRoundRect(Pixmap& p, double x0, double y0, double x1, double y1, double radius, CColor c,
                   double opacity = 1.0);
// A straight stroke with round ends.
void strokeLine(Pixmap& p, double x0, double y0, double x1, double y1, double width, CColor c,
                double opacity = 1.0);

// Text: left aligned at x, centred on cx, or right aligned to end just before x.
enum class Align { Left, Centre, Right };
struct TextStyle {
    int size = 9;
    int style = gui::kBoldFace;
    int tracking = 0;  // extra pixels between letters
    CColor colour = rgb(200, 200, 204);
    bool shadow = true;
    CColor shadowColour = rgb(14, 14, 16);
};
int measureText(const char* text, const TextStyle& style);
// Returns the left edge the text was drawn at.
int drawLabel(Pixmap& p, const char* text, int x, int baseline, Align align, const TextStyle& style);
// The same text turned a quarter left (reading upwards), centred on (cx, cy).
void drawLabelUp(Pixmap& p, const char* text, int cx, int cy, const TextStyle& style);
// The cap height of the style's font in pixels (for placing capitals in tight gaps).
int capHeight(const TextStyle& style);

}  // namespace skin
