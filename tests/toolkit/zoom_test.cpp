// Drawing and pointer handling at 150 % and 200 %: frame pixels map to whole device blocks,
// neighbours stay neighbours, the pointer maps back to the frame pixel it lies in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/toolkit/draw_context.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/knob.h"
#include "tests/toolkit/fixtures.h"

namespace gui {
namespace {

using test::kBlue;
using test::kRed;
using test::Recorder;

std::vector<std::string> picture(const Pixmap& p, CColor ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.height(); ++y) {
        std::string row;
        for (int x = 0; x < p.width(); ++x) row += p.get(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(Zoom, DevicePixelsAndPointerMapBackToTheSameFramePixel) {
    for (int percent : Scale::kSteps) {
        const Scale s{percent};
        for (int x = -20; x < 700; ++x) {
            // Frame pixel x covers [px(x), px(x + 1)): at least one device pixel, whole ones.
            ASSERT_LT(s.px(x), s.px(x + 1)) << percent << " " << x;
            for (int d = s.px(x); d < s.px(x + 1); ++d) ASSERT_EQ(s.frame(d), x) << percent << " " << d;
            ASSERT_EQ(s.length(s.px(x)), x) << percent << " " << x;
        }
    }
    EXPECT_EQ(Scale{200}.px(CRect{10, 20, 30, 40}), (CRect{20, 40, 60, 80}));
    EXPECT_EQ(Scale{150}.px(647), 970);
    EXPECT_EQ(Scale{200}.stroke(), 2);
    EXPECT_EQ(Scale{150}.stroke(), 1);
}

TEST(Zoom, TheNearestStepToAFactor) {
    const std::pair<double, int> cases[] = {{0.5, 100}, {1.0, 100}, {1.2, 100}, {1.25, 150}, {1.5, 150},
                                            {1.74, 150}, {1.75, 200}, {2.0, 200}, {3.0, 200}};
    for (auto [factor, percent] : cases) EXPECT_EQ(Scale::nearest(factor).percent, percent) << factor;
    EXPECT_EQ(Scale::fromPercent(150).percent, 150);
    EXPECT_EQ(Scale::fromPercent(175).percent, 100);
}

TEST(Zoom, ShapesCoverTheDeviceBlocksOfTheirFramePixels) {
    Pixmap p(8, 6, kWhiteCColor);
    CDrawContext dc(p, {0, 0, 4, 3}, Scale{200});
    dc.setFillColor(kBlue);
    dc.fillRect({1, 1, 3, 2});
    dc.setFrameColor(kRed);
    dc.drawPoint({0, 0});
    dc.drawPoint({3, 2}, kRed);
    EXPECT_EQ(picture(p, kBlue),
              (std::vector<std::string>{"........", "........", "..####..", "..####..", "........", "........"}));
    EXPECT_EQ(picture(p, kRed),
              (std::vector<std::string>{"##......", "##......", "........", "........", "......##", "......##"}));
}

TEST(Zoom, LinesAreOneStrokeWideAndLeaveOutTheirEndPixel) {
    Pixmap p(10, 4, kWhiteCColor);
    CDrawContext dc(p, {0, 0, 5, 2}, Scale{200});
    dc.setFrameColor(kRed);
    dc.moveTo({1, 0});
    dc.lineTo({4, 0});
    dc.drawRect({0, 1, 5, 2});
    EXPECT_EQ(picture(p, kRed), (std::vector<std::string>{"..######..", "..######..", "##########", "##########"}));

    Pixmap q(8, 3, kWhiteCColor);
    CDrawContext at150(q, {0, 0, 5, 2}, Scale{150});
    at150.setFrameColor(kRed);
    at150.moveTo({0, 1});
    at150.lineTo({4, 1});
    EXPECT_EQ(picture(q, kRed), (std::vector<std::string>{"........", "######..", "........"}));

    // Backwards, the start's pixel is drawn and the end's left out, as at 100 %.
    Pixmap r(10, 2, kWhiteCColor);
    CDrawContext back(r, {0, 0, 5, 1}, Scale{200});
    back.setFrameColor(kRed);
    back.moveTo({4, 0});
    back.lineTo({1, 0});
    EXPECT_EQ(picture(r, kRed), (std::vector<std::string>{"....######", "....######"}));
}

TEST(Zoom, TextIsRasterisedAtTheZoomedSize) {
    auto inked = [](Scale s) {
        Pixmap p(s.px(60), s.px(16), kWhiteCColor);
        CDrawContext dc(p, {0, 0, 60, 16}, s);
        dc.setFont(5, 10);
        dc.drawString("Hg", {0, 0, 60, 16});
        CRect box{p.width(), p.height(), 0, 0};
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (!(p.get(x, y) == kWhiteCColor)) box = {std::min(box.left, x), std::min(box.top, y),
                                                           std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        return box;
    };
    const CRect one = inked({}), two = inked(Scale{200});
    // Twice as tall within a pixel of rounding, not a doubled 1x bitmap: its height is no
    // multiple of two only by the rasteriser's own choice, so compare sizes.
    EXPECT_NEAR(two.height(), 2 * one.height(), 2);
    EXPECT_NEAR(two.width(), 2 * one.width(), 3);
}

TEST(Zoom, FramesOfABitmapStartOnWholeDeviceRows) {
    // Two frames of 12 x 7 at 150 %: 18 x 10 device pixels each, frame 1 from row 10.
    Pixmap pixels(18, 20, kRed);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 18; ++x) pixels.set(x, y, kBlue);
    const CBitmap bitmap(pixels, Scale{150}, 2);
    EXPECT_EQ(bitmap.getWidth(), 12);
    EXPECT_EQ(bitmap.getHeight(), 14);
    EXPECT_EQ(bitmap.toPixels({0, 7}), (CPoint{0, 10}));
    EXPECT_EQ(bitmap.toPixels({2, 9}), (CPoint{3, 13}));

    Pixmap target(Scale{150}.px(12), Scale{150}.px(7), kWhiteCColor);
    CDrawContext dc(target, {0, 0, 12, 7}, Scale{150});
    dc.drawBitmap(bitmap, {0, 0, 12, 7}, {0, 7});
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) ASSERT_EQ(target.get(x, y), kBlue) << x << "," << y;

    // Placed at an odd row, the place is a device row taller than the frame: that row stays
    // as it was rather than show the next frame's first row.
    Pixmap below(18, 14, kWhiteCColor);
    CDrawContext odd(below, {0, 0, 12, 9}, Scale{150});
    odd.drawBitmap(bitmap, {0, 1, 12, 8}, {0, 0});
    EXPECT_EQ(Scale{150}.px(8) - Scale{150}.px(1), 11);
    for (int x = 0; x < 18; ++x) {
        EXPECT_EQ(below.get(x, 1), kRed) << x;
        EXPECT_EQ(below.get(x, 10), kRed) << x;
        EXPECT_EQ(below.get(x, 11), kWhiteCColor) << x;
    }
}

TEST(Zoom, TheFrameTakesWindowPixelsAndDamagesDevicePixels) {
    CFrame frame({0, 0, 100, 60}, test::solid(100, 60, kWhiteCColor), Scale{200});
    EXPECT_EQ(frame.buffer().width(), 200);
    EXPECT_EQ(frame.buffer().height(), 120);
    Recorder recorder;
    CView* knob = frame.addView(std::make_unique<CKnob>(CRect{10, 10, 30, 30}, &recorder, 7, nullptr, nullptr));
    frame.drawAll();
    EXPECT_EQ(frame.takeDamage(), (CRect{0, 0, 200, 120}));

    // The knob's frame pixels 10..29 are window pixels 20..59.
    for (int x : {19, 60}) {
        frame.setCurrentLocation({x, 40});
        EXPECT_EQ(frame.getCurrentView(), nullptr) << x;
    }
    for (int x : {20, 59}) {
        frame.setCurrentLocation({x, 40});
        EXPECT_EQ(frame.getCurrentView(), knob) << x;
    }

    // A drag of the knob's whole range (200 frame pixels) takes 400 window pixels.
    frame.onMouseDown({{40, 40}, kLButton});
    frame.onMouseMoved({{40, 40 - 200}, kLButton});
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_FLOAT_EQ(recorder.calls.back().value, 0.5f);
    frame.onMouseMoved({{40, 40 - 400}, kLButton});
    EXPECT_FLOAT_EQ(recorder.calls.back().value, 1.0f);
    frame.onMouseUp({{40, -360}, 0});
    // Its redraw is damage in device pixels.
    EXPECT_EQ(frame.takeDamage(), (CRect{20, 20, 60, 60}));
}

}  // namespace
}  // namespace gui
