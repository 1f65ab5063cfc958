// A bitmap the controls draw from: pixels, a size and frames stacked vertically (frame 0 on
// top). Shared by reference counting: whoever holds a BitmapRef keeps it alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/toolkit/pixmap.h"

namespace gui {

class CBitmap {
public:
    CBitmap(int width, int height, CColor fill = kWhiteCColor) : pixels_(width, height, fill) {}
    explicit CBitmap(Pixmap pixels) : pixels_(std::move(pixels)) {}

    int getWidth() const { return pixels_.width(); }
    int getHeight() const { return pixels_.height(); }
    Pixmap& pixels() { return pixels_; }
    const Pixmap& pixels() const { return pixels_; }

private:
    Pixmap pixels_;
};

using BitmapRef = std::shared_ptr<CBitmap>;

// A 24-bit uncompressed Windows bitmap file (BITMAPINFOHEADER, bottom-up or top-down);
// null for anything else or a damaged file.
BitmapRef decodeBmp(const uint8_t* bytes, size_t size);
// The 24-bit bottom-up Windows bitmap file of an image (rows padded to 4 bytes).
std::vector<uint8_t> encodeBmp(const Pixmap& image);

// A new bitmap of the template's size whose pixels are the template's pixels combined bitwise
// AND with the background's pixels from (x, y) on (parts outside the background count as white).
BitmapRef backgroundPatch(const CBitmap& templ, const CBitmap& background, int x, int y);

}  // namespace gui
