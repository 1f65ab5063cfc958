// RGB bytes turned into the pixel values of a TrueColor visual, from its channel masks.
#pragma once

#include <cstdint>

namespace velmora::linux_platform {

class PixelFormat {
public:
    // Takes the visual's masks and depth. False when a mask is empty, not one run of bits, or
    // overlaps another, or when the depth does not fit 32 bits.
    bool setMasks(uint64_t red, uint64_t green, uint64_t blue, int depth);

    // Bits of the depth outside the three masks (an alpha channel) are set, so that a 32-bit
    // visual shows the pixel opaque.
    uint32_t pixel(uint8_t r, uint8_t g, uint8_t b) const { return red_[r] | green_[g] | blue_[b]; }

    // count pixels of 3 bytes each into out.
    void convert(const uint8_t* rgb, int count, uint32_t* out) const;

private:
    uint32_t red_[256] = {};
    uint32_t green_[256] = {};
    uint32_t blue_[256] = {};  // holds the extra bits too
};

}  // namespace velmora::linux_platform
