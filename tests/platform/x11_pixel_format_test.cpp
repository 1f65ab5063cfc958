/*
 * Checks how RGB bytes are packed into pixels according to a visual's channel masks and depth.
 * setMasks must accept a layout before pixel and convert are used, and both ways must give the
 * same value for the same colour.
 */
#include "platform/linux/x11_pixel_format.h"

#include <gtest/gtest.h>

namespace velmora::linux_platform {
namespace {

TEST(PixelFormat, PixelsFollowTheVisualsMasks) {
    struct Case {
        const char* what;
        uint64_t red, green, blue;
        int depth;
        uint8_t r, g, b;
        uint32_t pixel;
    };
    // Channels are scaled to their mask's width and rounded: 128 in ten bits is 128 * 1023 / 255 =
    // 513.5, hence 514, and 132 in five bits is 16, which at bit 11 gives 0x8000.
    const Case cases[] = {
        {"depth 24, red high", 0xFF0000, 0x00FF00, 0x0000FF, 24, 0x12, 0x34, 0x56, 0x123456},
        {"depth 24, blue high", 0x0000FF, 0x00FF00, 0xFF0000, 24, 0x12, 0x34, 0x56, 0x563412},
        {"depth 32: alpha opaque", 0xFF0000, 0x00FF00, 0x0000FF, 32, 0x12, 0x34, 0x56, 0xFF123456},
        {"depth 30: 10-bit channels", 0x3FF00000, 0x000FFC00, 0x000003FF, 30, 255, 0, 128, 0x3FF00000 | 514},
        {"depth 16: 5-6-5", 0xF800, 0x07E0, 0x001F, 16, 255, 255, 0, 0xFFE0},
        {"depth 16: rounded", 0xF800, 0x07E0, 0x001F, 16, 132, 0, 0, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelFormat format;
        ASSERT_TRUE(format.setMasks(c.red, c.green, c.blue, c.depth));
        EXPECT_EQ(format.pixel(c.r, c.g, c.b), c.pixel);
        // The colour under test comes second, after a black pixel, so convert must step three
        // bytes per pixel. Black itself still has its alpha bits set at depth 32.
        const uint8_t rgb[6] = {0, 0, 0, c.r, c.g, c.b};
        uint32_t out[2] = {1, 1};
        format.convert(rgb, 2, out);
        EXPECT_EQ(out[1], c.pixel);
        EXPECT_EQ(out[0], c.depth == 32 ? 0xFF000000u : 0u);
    }
}

TEST(PixelFormat, RefusesMasksThatAreNotThreeChannels) {
    struct Case {
        uint64_t red, green, blue;
        int depth;
    };
    // In the third row green reaches up to bit 16, which is also red's lowest bit.
    const Case cases[] = {
        {0, 0x00FF00, 0x0000FF, 24},              // empty
        {0xF0F000, 0x000F00, 0x0000FF, 24},       // not one run
        {0xFF0000, 0x01FF00, 0x0000FF, 24},       // overlapping
        {0xFF000000, 0x00FF00, 0x0000FF, 24},     // outside the depth
        {0xFF00000000ull, 0x00FF00, 0x0000FF, 32},  // wider than 32 bits
        {0xFF0000, 0x00FF00, 0x0000FF, 0},
    };
    for (const Case& c : cases) {
        PixelFormat format;
        EXPECT_FALSE(format.setMasks(c.red, c.green, c.blue, c.depth));
    }
}

}  // namespace
}  // namespace velmora::linux_platform
