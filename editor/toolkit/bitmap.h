// A bitmap the controls draw from: pixels, a size and frames stacked vertically (frame 0 on
// top). Shared by reference counting: whoever holds a BitmapRef keeps it alive. A bitmap drawn
// for a zoom holds device pixels; its width, height and the offsets into it stay in frame
// pixels, and each of its frames starts on a whole device row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/toolkit/pixmap.h"
#include "editor/toolkit/scale.h"

namespace gui {

class CBitmap {
public:
    CBitmap(int width, int height, CColor fill = kWhiteCColor) : pixels_(width, height, fill) {}
    // Device pixels drawn at a zoom, with that many frames of equal device height.
    explicit CBitmap(Pixmap pixels, Scale scale = {}, int frames = 1);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Scale scale() const { return scale_; }
    int frames() const { return frames_; }
    Pixmap& pixels() { return pixels_; }
    const Pixmap& pixels() const { return pixels_; }
    // Where an offset in frame pixels lies in the device pixels: a row inside frame k maps
    // into frame k's device rows.
    CPoint toPixels(CPoint offset) const;
    // The device pixels a draw from that offset may take: the frame the offset lies in (at a
    // zoom the frame may be a device row shorter than the place it is drawn to).
    CRect deviceFrame(CPoint offset) const;

private:
    Pixmap pixels_;
    Scale scale_{};
    int frames_ = 1;
    int width_ = pixels_.width();
    int height_ = pixels_.height();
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
