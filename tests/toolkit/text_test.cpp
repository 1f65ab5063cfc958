#include <gtest/gtest.h>

#include "editor/toolkit/draw_context.h"

namespace gui {
namespace {

// The smallest rectangle holding every pixel that is not white.
CRect inkBounds(const Pixmap& p) {
    CRect ink{p.width(), p.height(), 0, 0};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (!(p.get(x, y) == kWhiteCColor))
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    return ink;
}

TEST(Text, SizesFollowTheFontId) {
    EXPECT_EQ(fontPixels({3, 0, kPlainFace}), 12);
    EXPECT_EQ(fontPixels({4, 0, kPlainFace}), 11);
    EXPECT_EQ(fontPixels({5, 0, kPlainFace}), 10);
    EXPECT_EQ(fontPixels({6, 0, kPlainFace}), 9);
    EXPECT_EQ(fontPixels({17, 0, kPlainFace}), 12);
    EXPECT_EQ(fontPixels({5, 8, kPlainFace}), 8);
    // Liberation Sans: ascent 0.905 em, descent 0.212 em, rounded outwards.
    EXPECT_EQ(fontAscent({3, 0, kPlainFace}), 11);
    EXPECT_EQ(fontDescent({3, 0, kPlainFace}), 3);
    const int width = textWidth("Velmora", {3, 0, kPlainFace});
    EXPECT_GT(width, 35);
    EXPECT_LT(width, 55);
    EXPECT_GT(textWidth("Velmora", {3, 0, kBoldFace}), width);
    EXPECT_LT(textWidth("Velmora", {5, 0, kPlainFace}), width);
    EXPECT_EQ(textWidth("", {3, 0, kPlainFace}), 0);
}

TEST(Text, StringIsCentredInItsRectAndClippedToIt) {
    const CRect r{10, 8, 110, 28};
    Pixmap p(130, 40, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    dc.setFont(3);
    dc.drawString("HHHH", r);
    const CRect ink = inkBounds(p);
    ASSERT_FALSE(ink.empty());
    // Capitals sit on the baseline: their middle lies a little above the rect's middle,
    // by half the descent at most.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right) / 2.0, 1.5);
    const double middle = (ink.top + ink.bottom) / 2.0;
    EXPECT_LE(middle, (r.top + r.bottom) / 2.0 + 0.5);
    EXPECT_GE(middle, (r.top + r.bottom) / 2.0 - 3.0);
    EXPECT_EQ(ink.height(), 9);  // cap height of 12 px Liberation Sans, hard stems

    // A text far wider than its rect, opaque: nothing lands outside the rect.
    Pixmap q(130, 40, kWhiteCColor);
    CDrawContext dq(q, q.bounds());
    dq.setFont(3, 0, kBoldFace);
    dq.setFillColor({200, 200, 200, 0});
    dq.drawString("A text much too long for its little box", {20, 15, 60, 25}, true);
    const CRect spill = inkBounds(q);
    EXPECT_EQ(spill, (CRect{20, 15, 60, 25}));
    EXPECT_EQ(q.get(20, 15), (CColor{200, 200, 200, 0}));
}

TEST(Text, AlignmentAndColour) {
    const CRect r{5, 5, 95, 20};
    struct Case {
        TextAlign align;
        int expectLeft, expectRight;  // where the ink may start and end, with a pixel of bearing
    };
    const int width = textWidth("Mix", {5, 0, kPlainFace});
    const Case cases[] = {{TextAlign::Left, 5, 5 + width},
                          {TextAlign::Right, 95 - width, 95},
                          {TextAlign::Center, 5 + (90 - width) / 2, 5 + (90 - width) / 2 + width}};
    for (const Case& c : cases) {
        Pixmap p(100, 25, kWhiteCColor);
        CDrawContext dc(p, p.bounds());
        dc.setFont(5);
        dc.setFontColor({0, 0, 200, 0});
        dc.drawString("Mix", r, false, c.align);
        const CRect ink = inkBounds(p);
        EXPECT_NEAR(ink.left, c.expectLeft, 1) << int(c.align);
        EXPECT_NEAR(ink.right, c.expectRight, 1) << int(c.align);
        // Ink is a mix of white and the font colour: never more red than blue.
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) EXPECT_GE(p.get(x, y).blue, p.get(x, y).red);
    }
}

}  // namespace
}  // namespace gui
