// Drawing primitives for the skin artwork on a Surface: colours, gradients, anti-aliased
// shapes (by 4 x 4 supersampling) and engraved text through the toolkit's font.
#pragma once

#include <functional>

#include "editor/toolkit/font.h"
#include "editor/toolkit/pixmap.h"
#include "editor/toolkit/scale.h"

namespace skin {

using gui::CColor;
using gui::CRect;
using gui::Pixmap;
using gui::Scale;

// A picture described in frame pixels and drawn at a zoom: its pixels are device pixels, so
// every shape and text is drawn at the device resolution from the same description. Single
// frame pixels set or blended cover their whole device block.
class Surface {
public:
    Surface(int width, int height, CColor fill = gui::kBlackCColor, Scale scale = {})
        : width_(width), height_(height), scale_(scale), pixels_(scale.px(width), scale.px(height), fill) {}
    // Pixels drawn at factor 1.
    explicit Surface(Pixmap pixels) : width_(pixels.width()), height_(pixels.height()), pixels_(std::move(pixels)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    CRect bounds() const { return {0, 0, width_, height_}; }
    Scale scale() const { return scale_; }
    Pixmap& pixels() { return pixels_; }
    const Pixmap& pixels() const { return pixels_; }

    void set(int x, int y, CColor c);
    void blend(int x, int y, CColor c, int coverage);
    // The colour of the frame pixel's first device pixel.
    CColor get(int x, int y) const { return pixels_.get(scale_.px(x), scale_.px(y)); }
    // A device coordinate in frame pixels (continuous).
    double toFrame(double device) const { return scale_.identity() ? device : device * 100.0 / scale_.percent; }

private:
    int width_, height_;
    Scale scale_{};
    Pixmap pixels_;
};

// Frames of width x height drawn one by one (each from its own row 0) and stacked, each on
// whole device rows: draw(surface, frame) paints one.
Surface stackFrames(int width, int height, int frames, CColor fill, Scale scale,
                    const std::function<void(Surface&, int)>& draw);

constexpr CColor rgb(int r, int g, int b) { return {uint8_t(r), uint8_t(g), uint8_t(b), 0}; }
// a at t = 0, b at t = 1.
CColor mix(CColor a, CColor b, double t);
// Each channel times f, limited to 0..255.
CColor scale(CColor c, double f);

void fillRect(Surface& p, const CRect& r, CColor c);
// Mixes c over every pixel of r with coverage 0..255.
void blendRect(Surface& p, const CRect& r, CColor c, int coverage);
void fillVGradient(Surface& p, const CRect& r, CColor top, CColor bottom);
// One-pixel outline: light on the top and left edge, dark on the bottom and right edge.
void bevel(Surface& p, const CRect& r, CColor light, CColor dark);
void frameRect(Surface& p, const CRect& r, CColor c);

// A shape given by a test in continuous coordinates (pixel (i, j) covers i..i+1, j..j+1),
// painted over the pixels of box with the colour that colourAt gives at each pixel's centre,
// weighted by the covered part of the pixel and by opacity 0..1.
using Inside = std::function<bool(double x, double y)>;
using ColourAt = std::function<CColor(double x, double y)>;
void paintShape(Surface& p, const CRect& box, const Inside& inside, const ColourAt& colourAt, double opacity = 1.0);

void fillDisc(Surface& p, double cx, double cy, double r, CColor c, double opacity = 1.0);
// A disc shaded from top to bottom.
void fillDiscGradient(Surface& p, double cx, double cy, double r, CColor top, CColor bottom, double opacity = 1.0);
void fillRing(Surface& p, double cx, double cy, double r0, double r1, CColor c, double opacity = 1.0);
void fillRoundRect(Surface& p, double x0, double y0, double x1, double y1, double radius, CColor c,
                   double opacity = 1.0);
// A straight stroke with round ends.
void strokeLine(Surface& p, double x0, double y0, double x1, double y1, double width, CColor c,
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
int drawLabel(Surface& p, const char* text, int x, int baseline, Align align, const TextStyle& style);
// The same text turned a quarter left (reading upwards), centred on (cx, cy).
void drawLabelUp(Surface& p, const char* text, int cx, int cy, const TextStyle& style);
// The cap height of the style's font in pixels (for placing capitals in tight gaps).
int capHeight(const TextStyle& style);

}  // namespace skin
