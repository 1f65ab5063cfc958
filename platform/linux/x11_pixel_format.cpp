/*
 * Turns a visual's channel masks into three 256-entry tables, so that a pixel costs three lookups
 * joined with OR. setMasks makes all its checks before it fills anything, so a refused call leaves
 * the tables as they were.
 */
#include "platform/linux/x11_pixel_format.h"

#include <bit>

namespace velmora::linux_platform {
namespace {

// One contiguous run of bits within 32 bits: its shift and width.
bool channel(uint64_t mask, int& shift, int& bits) {
    if (mask == 0 || mask > 0xFFFFFFFFu) return false;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
    // A single run shifted down to bit 0 equals 2^bits - 1: 0xF800 gives 31 and 31, while 0xA000
    // gives 5 against 3 and is refused.
    return (mask >> shift) == (uint64_t(1) << bits) - 1;
}

// The 8-bit level scaled to the channel's width, rounded.
void fill(uint32_t table[256], int shift, int bits, uint32_t extra) {
    const uint32_t top = (uint32_t(1) << bits) - 1;
    for (uint32_t level = 0; level < 256; ++level)
        table[level] = (((level * top + 127) / 255) << shift) | extra;
}

}  // namespace

bool PixelFormat::setMasks(uint64_t red, uint64_t green, uint64_t blue, int depth) {
    int rs, rb, gs, gb, bs, bb;
    if (!channel(red, rs, rb) || !channel(green, gs, gb) || !channel(blue, bs, bb)) return false;
    if ((red & green) || (red & blue) || (green & blue)) return false;
    if (depth <= 0 || depth > 32) return false;
    const uint64_t all = depth == 32 ? 0xFFFFFFFFu : (uint64_t(1) << depth) - 1;
    if ((red | green | blue) & ~all) return false;
    // Depth 32 with masks covering the low 24 bits gives 0xFF000000; depth 24 gives 0. One table
    // is enough to carry it, since each pixel ORs in one blue entry.
    const uint32_t extra = uint32_t(all & ~(red | green | blue));
    fill(red_, rs, rb, 0);
    fill(green_, gs, gb, 0);
    fill(blue_, bs, bb, extra);
    return true;
}

void PixelFormat::convert(const uint8_t* rgb, int count, uint32_t* out) const {
    for (int i = 0; i < count; ++i, rgb += 3) out[i] = pixel(rgb[0], rgb[1], rgb[2]);
}

}  // namespace velmora::linux_platform
