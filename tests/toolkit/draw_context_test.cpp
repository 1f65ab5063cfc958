/*
 * Draws into small in-memory pixmaps through a CDrawContext and reads the pixels back. Lines and
 * shapes are compared as pictures of one ink colour, so a failure prints the shape itself. The
 * bitmap test instead works out, pixel by pixel, whether a copy should have landed there and from
 * which source pixel. Targets start white, which no test draws with, so an untouched pixel cannot
 * pass as drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/toolkit/draw_context.h"

namespace gui {
namespace {

constexpr CColor kRed{255, 0, 0, 0};
constexpr CColor kBlue{0, 0, 255, 0};

// The pixels of one colour as a picture of '#' and '.', one string per row.
std::vector<std::string> picture(const Pixmap& p, CColor ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.height(); ++y) {
        std::string row;
        for (int x = 0; x < p.width(); ++x) row += p.get(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct LineCase {
    CPoint from, to;
    LineStyle style;
    // Four rows of six characters, the size of the target made for every case.
    std::vector<std::string> expected;
};

TEST(DrawContext, LinesLeaveOutTheirEndPointAndDotsCountFromTheStart) {
    // The start pixel is set and the end pixel is not, so direction matters: 1 to 5 sets columns 1
    // to 4, while 5 to 1 sets 5 to 2. Dots going left from 5 land on 5, 3 and 1. Equal ends draw
    // nothing.
    const LineCase cases[] = {
        {{1, 1}, {5, 1}, LineStyle::Solid, {"......", ".####.", "......", "......"}},
        {{5, 1}, {1, 1}, LineStyle::Solid, {"......", "..####", "......", "......"}},
        {{0, 0}, {0, 3}, LineStyle::Solid, {"#.....", "#.....", "#.....", "......"}},
        {{0, 0}, {3, 3}, LineStyle::Solid, {"#.....", ".#....", "..#...", "......"}},
        {{0, 2}, {6, 2}, LineStyle::Dotted, {"......", "......", "#.#.#.", "......"}},
        {{5, 2}, {0, 2}, LineStyle::Dotted, {"......", "......", ".#.#.#", "......"}},
        {{2, 2}, {2, 2}, LineStyle::Solid, {"......", "......", "......", "......"}},
    };
    for (const LineCase& c : cases) {
        Pixmap p(6, 4, kWhiteCColor);
        CDrawContext dc(p, p.bounds());
        dc.setFrameColor(kRed);
        dc.setLineStyle(c.style);
        dc.moveTo(c.from);
        dc.lineTo(c.to);
        EXPECT_EQ(picture(p, kRed), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(DrawContext, ShapesExcludeRightAndBottomAndStayInsideTheClip) {
    Pixmap p(8, 6, kWhiteCColor);
    CDrawContext dc(p, {1, 1, 7, 5});
    dc.setFrameColor(kRed);
    dc.drawRect({1, 1, 5, 4});
    EXPECT_EQ(picture(p, kRed), (std::vector<std::string>{"........", ".####...", ".#..#...", ".####...",
                                                            "........", "........"}));
    dc.setFillColor(kBlue);
    // The overhang is cut to columns 3 to 6 and rows 2 to 4. Blue also covers some of the red
    // outline, so the picture is taken for blue alone.
    dc.fillRect({3, 2, 20, 20});
    EXPECT_EQ(picture(p, kBlue), (std::vector<std::string>{"........", "........", "...####.", "...####.",
                                                             "...####.", "........"}));
    // A line running far outside the clip and the target sets only what lies inside.
    dc.setFrameColor(kBlackCColor);
    dc.moveTo({-100, 1});
    dc.lineTo({100, 1});
    EXPECT_EQ(picture(p, kBlackCColor)[1], ".######.");
}

TEST(DrawContext, EllipseIsInscribedAndSymmetric) {
    Pixmap p(9, 7, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    dc.setFillColor(kBlue);
    // The box is 7 by 5 pixels; odd sides give it one middle row, row 3, and one middle column.
    dc.fillEllipse({1, 1, 8, 6});
    const std::vector<std::string> rows = picture(p, kBlue);
    EXPECT_EQ(rows[0], ".........");
    EXPECT_EQ(rows[6], ".........");
    EXPECT_EQ(rows[3], ".#######.");  // the widest row spans the whole box
    EXPECT_EQ(rows[1], rows[5]);
    for (const std::string& row : rows) EXPECT_EQ(row, std::string(row.rbegin(), row.rend()));
    EXPECT_NE(rows[1][1], '#');  // corners stay out
}

TEST(DrawContext, BitmapCopyFromAnOffsetReadsOnlyInsideTheBitmap) {
    Pixmap source(4, 3);
    // The colour tells the position: pixel (2, 1) is {12, 21, 7}, so a copy from the wrong place
    // shows.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) source.set(x, y, {uint8_t(10 + x), uint8_t(20 + y), 7, 0});
    const CBitmap bitmap(source);
    struct Case {
        CRect dest;
        CPoint offset;
    };
    // Offsets inside, partly outside and far outside the bitmap, and a destination partly
    // outside the clip.
    const Case cases[] = {{{2, 2, 6, 5}, {0, 0}},   {{2, 2, 6, 5}, {2, 1}},   {{0, 0, 10, 10}, {-1, -2}},
                          {{3, 3, 8, 8}, {0, -34}}, {{0, 0, 10, 10}, {1013, 0}}, {{-5, -5, 3, 3}, {-2, 0}}};
    for (const Case& c : cases) {
        Pixmap target(10, 10, kWhiteCColor);
        CDrawContext dc(target, {1, 1, 9, 9});
        dc.drawBitmap(bitmap, c.dest, c.offset);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                // With destination corner (2, 2) and offset (2, 1), target (3, 3) reads source (3,
                // 2), the bitmap's last pixel; target (4, 3) would read column 4 and so stays
                // white.
                const int sx = c.offset.x + x - c.dest.left, sy = c.offset.y + y - c.dest.top;
                const bool copied = CRect{1, 1, 9, 9}.contains({x, y}) && c.dest.contains({x, y}) &&
                                    source.bounds().contains({sx, sy});
                // The source is read only when copied holds, which keeps the test's own lookup
                // inside the bitmap.
                EXPECT_EQ(target.get(x, y), copied ? source.get(sx, sy) : kWhiteCColor)
                    << x << "," << y << " offset " << c.offset.x << "," << c.offset.y;
            }
    }
}

}  // namespace
}  // namespace gui
