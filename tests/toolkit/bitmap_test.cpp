/*
 * Checks the BMP encoder and decoder against each other and against bytes worked out by hand, and
 * backgroundPatch against a pixel by pixel calculation. The files tested have 54 header bytes,
 * then rows padded to a multiple of four; the tests use those offsets to cut, patch and reorder
 * them. The decoder's input is made from encodeBmp's output, so a fault in the encoder can show up
 * in those tests as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/toolkit/bitmap.h"

namespace gui {
namespace {

// Each channel depends on the position in its own way, so shifted rows or swapped channels change
// the image. Pixel (2, 1) is 75, 14, 3; larger products wrap to a byte.
Pixmap pattern(int width, int height) {
    Pixmap p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.set(x, y, {uint8_t(x * 37 + y), uint8_t(y * 11 + 3), uint8_t(x ^ y), 0});
    return p;
}

TEST(Bmp, EncodeDecodeRoundTripPadsRows) {
    // Widths 1, 2, 3 and 5 need 1, 2, 3 and 1 bytes of row padding; 4 needs none.
    for (int width : {1, 2, 3, 4, 5, 13}) {
        const Pixmap image = pattern(width, 3);
        const std::vector<uint8_t> file = encodeBmp(image);
        // Rounds the row up to four bytes: width 5 takes 15, stored as 16, so the file has 54 + 48
        // = 102.
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        EXPECT_EQ(file.size(), 54 + stride * 3) << width;
        const BitmapRef decoded = decodeBmp(file.data(), file.size());
        ASSERT_NE(decoded, nullptr) << width;
        EXPECT_TRUE(decoded->pixels() == image) << width;
    }
}

TEST(Bmp, StoresBottomUpBlueGreenRed) {
    Pixmap image(1, 2);
    image.set(0, 0, {1, 2, 3, 0});
    image.set(0, 1, {4, 5, 6, 0});
    const std::vector<uint8_t> file = encodeBmp(image);
    ASSERT_EQ(file.size(), 54u + 8u);
    // The last row of the image comes first in the file.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.begin() + 57), (std::vector<uint8_t>{6, 5, 4}));
    // The second stored row starts at 58, after three colour bytes and one of padding.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 58, file.begin() + 61), (std::vector<uint8_t>{3, 2, 1}));
}

TEST(Bmp, ReadsTopDownFiles) {
    const Pixmap image = pattern(3, 4);
    std::vector<uint8_t> file = encodeBmp(image);
    // Turn the rows over and mark the height negative.
    const size_t stride = 12;
    std::vector<uint8_t> flipped(file.begin(), file.begin() + 54);
    for (int row = 3; row >= 0; --row)
        flipped.insert(flipped.end(), file.begin() + 54 + stride * row, file.begin() + 54 + stride * (row + 1));
    const int32_t height = -4;
    // Bytes 22 to 25 hold the height, low byte first: -4 becomes FC FF FF FF.
    for (int i = 0; i < 4; ++i) flipped[22 + i] = uint8_t(uint32_t(height) >> (8 * i));
    const BitmapRef decoded = decodeBmp(flipped.data(), flipped.size());
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(decoded->pixels() == image);
}

TEST(Bmp, RejectsDamagedFiles) {
    const std::vector<uint8_t> good = encodeBmp(pattern(5, 4));
    // Damages one byte of a fresh copy, so each such case tests a single fault.
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> f = good;
        f[at] = value;
        return f;
    };
    // The whole file is 54 + 4 * 16 = 118 bytes; this one lacks half a row.
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 8);
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 54);
    const std::vector<uint8_t> short_(good.begin(), good.begin() + 30);
    // Bytes 13 and 25 are the top bytes of 32-bit fields, so 0x7f turns the height 4 into
    // 0x7f000004.
    const std::vector<std::vector<uint8_t>> bad = {
        truncated, headerOnly, short_,
        with(0, 'X'),          // not "BM"
        with(28, 8),           // 8 bits per pixel
        with(30, 1),           // compressed
        with(26, 2),           // two planes
        with(18, 0),           // width 0
        with(13, 0x7f),        // pixels far beyond the end
        with(25, 0x7f),        // a huge height
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(decodeBmp(bad[i].data(), bad[i].size()), nullptr) << i;
    EXPECT_EQ(decodeBmp(nullptr, 0), nullptr);
    // The undamaged file must still decode, or the rejections above would prove nothing.
    EXPECT_NE(decodeBmp(good.data(), good.size()), nullptr);
}

TEST(BackgroundPatch, AndsTemplateWithBackgroundAndTakesWhiteOutside) {
    Pixmap background(4, 3);
    // Red tells the column and green the row, so a patch taken from the wrong place differs.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) background.set(x, y, {uint8_t(0xF0 | x), uint8_t(0x0F | y << 4), 0xAA, 0});
    Pixmap templ(3, 2, kWhiteCColor);
    templ.set(0, 0, kBlackCColor);
    // Mixed bits tell an AND from a plain copy: at (0, 0) this pixel meets F1, 0F, AA and gives
    // 30, 0F, 0A.
    templ.set(1, 0, {0x3C, 0xFF, 0x0F, 0});
    const CBitmap bg(background), t(templ);
    // Wholly inside, over the bottom right corner, over the top left corner, and wholly outside.
    // At (2, 2) only two of the six pixels meet the background.
    for (CPoint at : {CPoint{0, 0}, CPoint{2, 2}, CPoint{-1, -1}, CPoint{1013, 32}}) {
        const BitmapRef patch = backgroundPatch(t, bg, at.x, at.y);
        ASSERT_NE(patch, nullptr);
        ASSERT_EQ(patch->getWidth(), 3);
        ASSERT_EQ(patch->getHeight(), 2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                const bool inside = background.bounds().contains({at.x + i, at.y + j});
                const CColor b = inside ? background.get(at.x + i, at.y + j) : kWhiteCColor;
                const CColor tc = templ.get(i, j);
                EXPECT_EQ(patch->pixels().get(i, j),
                          (CColor{uint8_t(tc.red & b.red), uint8_t(tc.green & b.green), uint8_t(tc.blue & b.blue), 0}))
                    << at.x << "," << at.y << " pixel " << i << "," << j;
            }
    }
}

}  // namespace
}  // namespace gui
