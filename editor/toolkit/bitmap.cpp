/*
 * Converts between 24-bit Windows bitmap files and pixmaps, and maps offsets in frame pixels to
 * the device pixels of a zoomed bitmap. Files hold blue-green-red pixels in padded rows, usually
 * bottom row first; pixmaps here hold red-green-blue, top row first, without padding, so decodeBmp
 * and encodeBmp both reorder while copying. CBitmap fixes its frame-pixel size when built, and
 * toPixels and deviceFrame divide that size by the frame count to find a frame. backgroundPatch
 * works in device pixels throughout.
 */
#include "editor/toolkit/bitmap.h"

namespace gui {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
// Larger images than this are taken as damage rather than allocated.
constexpr int64_t kMaxSide = 16384;

// Builds the number low byte first whatever the machine's byte order: 0x36 0 0 0 gives 54. The
// caller must have checked that four bytes are there.
uint32_t readU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t readU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

void writeU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
void writeU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// Rounds a row up to a multiple of 4: width 3 needs 9 bytes and takes 12, width 5 needs 15 and
// takes 16.
int64_t rowBytes(int64_t width) { return (width * 3 + 3) / 4 * 4; }

}  // namespace

BitmapRef decodeBmp(const uint8_t* bytes, size_t size) {
    if (!bytes || size < kFileHeaderSize + kInfoHeaderSize) return nullptr;
    if (bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    const uint64_t pixelOffset = readU32(bytes + 10);
    const uint8_t* info = bytes + kFileHeaderSize;
    const uint32_t infoSize = readU32(info);
    // Longer info headers are accepted, since the fields read below lie in the first 40 bytes, but
    // the header must end inside the file. The 64-bit sum cannot wrap.
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + uint64_t(infoSize) > size) return nullptr;
    const int64_t width = int32_t(readU32(info + 4));
    const int64_t rawHeight = int32_t(readU32(info + 8));
    const uint16_t planes = readU16(info + 12);
    const uint16_t bitsPerPixel = readU16(info + 14);
    const uint32_t compression = readU32(info + 16);
    if (planes != 1 || bitsPerPixel != 24 || compression != 0) return nullptr;
    const bool topDown = rawHeight < 0;
    // Negated in 64 bits, so even the lowest 32-bit height has a positive counterpart, which the
    // side limit then refuses.
    const int64_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (pixelOffset < kFileHeaderSize + infoSize) return nullptr;
    // Every row whole; the last one may come without its padding.
    const uint64_t stride = uint64_t(rowBytes(width));
    // A 3 x 2 image with its pixels at 54 needs 54 + 12 + 9 = 75 bytes, although a fully padded
    // file has 78.
    const uint64_t needed = pixelOffset + stride * uint64_t(height - 1) + uint64_t(width) * 3;
    if (needed > size) return nullptr;

    Pixmap pixels{int(width), int(height)};
    uint8_t* out = pixels.data();
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = bytes + pixelOffset + stride * uint64_t(topDown ? row : height - 1 - row);
        uint8_t* dst = out + row * width * 3;
        for (int64_t x = 0; x < width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return std::make_shared<CBitmap>(std::move(pixels));
}

std::vector<uint8_t> encodeBmp(const Pixmap& image) {
    const int width = image.width(), height = image.height();
    const size_t stride = size_t(rowBytes(width));
    const size_t pixelBytes = stride * size_t(height);
    const size_t headers = kFileHeaderSize + kInfoHeaderSize;
    // Zero-filled, so row padding and the header fields not written below are already 0.
    std::vector<uint8_t> out(headers + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    writeU32(out, 2, uint32_t(out.size()));
    writeU32(out, 10, uint32_t(headers));
    writeU32(out, 14, uint32_t(kInfoHeaderSize));
    writeU32(out, 18, uint32_t(width));
    // A positive height declares bottom-up rows, which is why the copy below puts row 0 last.
    writeU32(out, 22, uint32_t(height));
    writeU16(out, 26, 1);
    writeU16(out, 28, 24);
    writeU32(out, 30, 0);
    writeU32(out, 34, uint32_t(pixelBytes));
    writeU32(out, 38, 2835);  // 72 dots per inch
    writeU32(out, 42, 2835);
    const uint8_t* in = image.data();
    for (int row = 0; row < height; ++row) {
        const uint8_t* src = in + size_t(row) * size_t(width) * 3;
        uint8_t* dst = out.data() + headers + stride * size_t(height - 1 - row);
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return out;
}

// A frame count below 1 becomes 1, as it is used as a divisor. The height is scaled per frame and
// then multiplied, so all frames stay equally high: at 200 %, 80 device rows in 4 frames give 4 x
// 10 = 40.
CBitmap::CBitmap(Pixmap pixels, Scale scale, int frames)
    : pixels_(std::move(pixels)), scale_(scale), frames_(frames > 0 ? frames : 1) {
    width_ = scale_.length(pixels_.width());
    height_ = frames_ * scale_.length(pixels_.height() / frames_);
}

// Scales only the part inside the frame and adds the frame's first device row, so rounding cannot
// build up across frames. At 200 % with 4 frames of 20 device rows, y 23 is row 3 of frame 2 and
// maps to 40 + 6 = 46.
CPoint CBitmap::toPixels(CPoint offset) const {
    if (scale_.identity()) return offset;
    const int frameHeight = height_ / frames_, frameRows = pixels_.height() / frames_;
    if (frames_ == 1 || frameHeight <= 0 || offset.y < 0) return scale_.px(offset);
    const int frame = offset.y / frameHeight;
    return {scale_.px(offset.x), frame * frameRows + scale_.px(offset.y - frame * frameHeight)};
}

CRect CBitmap::deviceFrame(CPoint offset) const {
    const CRect all = pixels_.bounds();
    const int frameHeight = height_ / frames_, frameRows = pixels_.height() / frames_;
    if (scale_.identity() || frames_ == 1 || frameHeight <= 0 || offset.y < 0) return all;
    // An offset past the end takes the last frame. With those same 4 frames, y 23 gives rows 40 up
    // to 60, and y 57 gives frame 3.
    const int frame = std::min(offset.y / frameHeight, frames_ - 1);
    return {0, frame * frameRows, all.right, (frame + 1) * frameRows};
}

BitmapRef backgroundPatch(const CBitmap& templ, const CBitmap& background, int x, int y) {
    const Pixmap& t = templ.pixels();
    const Pixmap& b = background.pixels();
    // In device pixels: the template's grid starts where (x, y) does on the background's.
    x = background.scale().px(x);
    y = background.scale().px(y);
    Pixmap patch(t.width(), t.height());
    for (int j = 0; j < t.height(); ++j)
        for (int i = 0; i < t.width(); ++i) {
            const CColor tc = t.get(i, j);
            const bool inside = b.bounds().contains({x + i, y + j});
            const CColor bc = inside ? b.get(x + i, y + j) : kWhiteCColor;
            // White template pixels let the background through and black ones stay black; in
            // between, bits common to both remain, as 0xF0 and 0x3C give 0x30.
            patch.set(i, j, {uint8_t(tc.red & bc.red), uint8_t(tc.green & bc.green), uint8_t(tc.blue & bc.blue), 0});
        }
    return std::make_shared<CBitmap>(std::move(patch), templ.scale(), templ.frames());
}

}  // namespace gui
