// An RGB image in memory, 3 bytes per pixel, rows top to bottom: the frame buffer and every
// bitmap's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/toolkit/geometry.h"

namespace gui {

class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height, CColor fill = kBlackCColor);

    int width() const { return width_; }
    int height() const { return height_; }
    CRect bounds() const { return {0, 0, width_, height_}; }
    // Bytes per row.
    int stride() const { return width_ * 3; }
    const uint8_t* data() const { return pixels_.data(); }
    uint8_t* data() { return pixels_.data(); }

    // Outside the image: get answers black, set does nothing.
    CColor get(int x, int y) const;
    void set(int x, int y, CColor c);
    // Mixes c over the pixel with coverage 0..255.
    void blend(int x, int y, CColor c, int coverage);

    friend bool operator==(const Pixmap&, const Pixmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace gui
