/*
 * Stores pixels as packed red, green, blue bytes and checks coordinates on every single-pixel
 * access, so callers may draw past the edges.
 */
#include "editor/toolkit/pixmap.h"

#include <cstddef>

namespace gui {

// One bad dimension zeroes both: 5 by -1 becomes 0 by 0, and the bounds checks then reject every
// pixel.
Pixmap::Pixmap(int width, int height, CColor fill)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
    // Widened before multiplying, so that a large image does not overflow int.
    pixels_.resize(size_t(width_) * size_t(height_) * 3);
    for (size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = fill.red;
        pixels_[i + 1] = fill.green;
        pixels_[i + 2] = fill.blue;
    }
}

CColor Pixmap::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlackCColor;
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    return {p[0], p[1], p[2], 0};
}

void Pixmap::set(int x, int y, CColor c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
}

void Pixmap::blend(int x, int y, CColor c, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    if (coverage >= 255) {
        set(x, y, c);
        return;
    }
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 3];
    // Pixel 100 under colour 200 at coverage 128: keep is 127, and (12700 + 25600 + 127) / 255
    // gives 150.
    const int keep = 255 - coverage;
    // Rounded to the nearest level, so full and empty coverage give exact colours.
    p[0] = uint8_t((p[0] * keep + c.red * coverage + 127) / 255);
    p[1] = uint8_t((p[1] * keep + c.green * coverage + 127) / 255);
    p[2] = uint8_t((p[2] * keep + c.blue * coverage + 127) / 255);
}

}  // namespace gui
