// The standard controls on their own, drawn into a pixmap and worked by calling their mouse
// handlers directly (the frame's routing is frame_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/toolkit/kick_button.h"
#include "editor/toolkit/knob.h"
#include "editor/toolkit/on_off_button.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/param_display.h"
#include "editor/toolkit/slider.h"
#include "tests/toolkit/fixtures.h"

namespace gui {
namespace {

using namespace gui::test;

// A control that counts its draws and fills itself with red.
class CountingControl : public CControl {
public:
    using CControl::CControl;
    int draws = 0;
    void draw(CDrawContext& context) override {
        ++draws;
        context.setFillColor(kRed);
        context.fillRect(getViewSize());
        drawn();
    }
};

TEST(View, DefaultsDrawNothingAndIgnoreTheMouse) {
    CView view({2, 2, 8, 8});
    Pixmap p(10, 10, kGrey);
    const Pixmap before = p;
    CDrawContext dc(p, p.bounds());
    view.draw(dc);
    view.mouse(dc, at(3, 3));
    view.mouseMoved(dc, at(4, 4));
    view.mouseUp(dc, at(4, 4, 0));
    EXPECT_TRUE(p == before);
    EXPECT_FALSE(view.isDirty());
    EXPECT_TRUE(view.hitTest({2, 2}));
    EXPECT_FALSE(view.hitTest({8, 8}));  // right and bottom edge excluded
    EXPECT_FALSE(CView({5, 5, 5, 5}).hitTest({5, 5}));
    EXPECT_EQ(view.getFrame(), nullptr);
}

TEST(Control, SetValueMarksDirtyOnlyOnChangeAndUpdateDrawsOnlyANewValue) {
    Recorder listener;
    CountingControl c({1, 1, 4, 4}, &listener, 17);
    EXPECT_EQ(c.getTag(), 17);
    EXPECT_EQ(c.getListener(), &listener);
    EXPECT_EQ(c.getValue(), 0.0f);
    EXPECT_EQ(c.getOldValue(), -1.0f);  // never drawn
    c.setValue(0.0f);
    EXPECT_FALSE(c.isDirty());

    Pixmap p(6, 6, kGrey);
    CDrawContext dc(p, p.bounds());
    c.update(dc);  // 0 differs from the never-drawn -1
    EXPECT_EQ(c.draws, 1);
    EXPECT_EQ(c.getOldValue(), 0.0f);
    EXPECT_TRUE(allOf(p, {1, 1, 4, 4}, kRed));
    c.update(dc);
    EXPECT_EQ(c.draws, 1);

    c.setValue(0.25f);
    EXPECT_TRUE(c.isDirty());
    EXPECT_EQ(c.getOldValue(), 0.0f);  // still the drawn one
    c.update(dc);
    EXPECT_EQ(c.draws, 2);
    EXPECT_EQ(c.getOldValue(), 0.25f);
    EXPECT_FALSE(c.isDirty());
    c.setDirty(false);
    c.setValue(0.25f);
    EXPECT_FALSE(c.isDirty());
    EXPECT_TRUE(listener.calls.empty());  // values set by the program are no user edits
}

TEST(Control, UpdateWithoutFrameStaysInsideTheView) {
    class Spiller : public CControl {
    public:
        using CControl::CControl;
        void draw(CDrawContext& context) override {
            context.setFillColor(kBlue);
            context.fillRect({0, 0, 100, 100});
            drawn();
        }
    } c({2, 3, 5, 6}, nullptr, 0);
    Pixmap p(8, 8, kGrey);
    CDrawContext dc(p, p.bounds());
    c.update(dc);
    EXPECT_EQ(boundsOf(p, [](CColor x) { return x == kBlue; }), (CRect{2, 3, 5, 6}));
    EXPECT_EQ(dc.getClipRect(), p.bounds());  // given back as it was
}

// Two frames of 4 x 3 stacked, with an unused column on the left for the offset: frame 0
// red, frame 1 blue.
BitmapRef twoFrames() {
    Pixmap p(5, 6, kGrey);
    for (int y = 0; y < 6; ++y)
        for (int x = 1; x < 5; ++x) p.set(x, y, y < 3 ? kRed : kBlue);
    return std::make_shared<CBitmap>(std::move(p));
}

TEST(KickButton, OneWhilePressedInsideAndTheListenerHearsEachChange) {
    Recorder listener;
    CKickButton kick({10, 10, 14, 13}, &listener, 5, 3, twoFrames(), {1, 0});
    Pixmap p(20, 20, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    struct Step {
        enum { Press, Move, Release } what;
        CPoint where;
        float value;
        CColor shown;
    };
    const Step steps[] = {
        {Step::Press, {11, 11}, 1.0f, kBlue},   {Step::Move, {12, 12}, 1.0f, kBlue},
        {Step::Move, {14, 11}, 0.0f, kRed},     {Step::Move, {30, 2}, 0.0f, kRed},
        {Step::Move, {13, 12}, 1.0f, kBlue},    {Step::Release, {13, 12}, 0.0f, kRed},
        {Step::Move, {12, 12}, 0.0f, kRed},  // released: moves do nothing
    };
    for (const Step& s : steps) {
        const MouseEvent e{s.where, s.what == Step::Release ? 0 : kLButton};
        if (s.what == Step::Press) kick.mouse(dc, e);
        if (s.what == Step::Move) kick.mouseMoved(dc, e);
        if (s.what == Step::Release) kick.mouseUp(dc, e);
        EXPECT_EQ(kick.getValue(), s.value) << s.where.x << "," << s.where.y;
        kick.update(dc);  // drawn when it changed
        EXPECT_TRUE(allOf(p, {10, 10, 14, 13}, s.shown)) << s.where.x << "," << s.where.y;
    }
    EXPECT_EQ(listener.values(), (std::vector<float>{1, 0, 1, 0}));
    for (const Recorder::Call& c : listener.calls) EXPECT_EQ(c.tag, 5);
    EXPECT_TRUE(allOf(p, {0, 0, 20, 10}, kWhiteCColor));  // nothing outside the button
}

TEST(KickButton, ReleasedOutsideTellsNothingMore) {
    Recorder listener;
    CKickButton kick({0, 0, 4, 3}, &listener, 1, 3, twoFrames(), {1, 0});
    Pixmap p(8, 8);
    CDrawContext dc(p, p.bounds());
    kick.mouse(dc, at(1, 1));
    kick.mouseMoved(dc, at(6, 6));
    kick.mouseUp(dc, at(6, 6, 0));
    EXPECT_EQ(listener.values(), (std::vector<float>{1, 0}));
}

TEST(KickButton, MovesAndReleasesWithoutItsOwnPressDoNothing) {
    // Subclasses (the editor's module windows) take the press over; the inherited move and
    // release handlers must then leave the value alone.
    Recorder listener;
    CKickButton kick({0, 0, 4, 3}, &listener, 1, 0, twoFrames(), {1, 0});
    Pixmap p(8, 8);
    CDrawContext dc(p, p.bounds());
    kick.setValue(0.5f);
    kick.mouseMoved(dc, at(1, 1));
    kick.mouseUp(dc, at(1, 1, 0));
    EXPECT_EQ(kick.getValue(), 0.5f);
    EXPECT_TRUE(listener.calls.empty());
}

TEST(KickButton, FrameHeightZeroShowsThePieceAtTheOffset) {
    const BitmapRef bitmap = coordinates(40, 40);
    CKickButton kick({5, 6, 9, 8}, nullptr, 0, 0, bitmap, {5, 6});
    Pixmap p(12, 12);
    CDrawContext dc(p, p.bounds());
    for (float v : {0.0f, 1.0f}) {
        kick.setValue(v);
        kick.draw(dc);
        EXPECT_EQ(kick.getOldValue(), v);
        for (int y = 6; y < 8; ++y)
            for (int x = 5; x < 9; ++x) EXPECT_EQ(p.get(x, y), (CColor{uint8_t(x), uint8_t(y), 7, 0}));
    }
}

TEST(OnOffButton, ClickTogglesAndTheHalvesShowTheValue) {
    Recorder listener;
    // Upper half green, lower half blue.
    Pixmap bits(3, 4, kGreen);
    for (int x = 0; x < 3; ++x)
        for (int y = 2; y < 4; ++y) bits.set(x, y, kBlue);
    COnOffButton button({4, 4, 7, 6}, &listener, 9, std::make_shared<CBitmap>(bits));
    Pixmap p(10, 10, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    button.draw(dc);
    EXPECT_TRUE(allOf(p, {4, 4, 7, 6}, kGreen));
    EXPECT_EQ(button.getOldValue(), 0.0f);
    const float expected[] = {1, 0, 1};
    for (float v : expected) {
        dc.setMouseButtons(kRButton);
        button.mouse(dc, at(5, 5, kRButton));
        EXPECT_EQ(button.getValue(), v);
        button.update(dc);
        EXPECT_TRUE(allOf(p, {4, 4, 7, 6}, v == 1.0f ? kBlue : kGreen)) << v;
    }
    EXPECT_EQ(listener.values(), (std::vector<float>{1, 0, 1}));
    EXPECT_EQ(listener.calls[0].buttons, kRButton);
    EXPECT_EQ(listener.calls[0].tag, 9);
    EXPECT_TRUE(allOf(p, {0, 0, 10, 4}, kWhiteCColor));
}

// A 27 x 27 knob at (10, 20) with a 5 x 5 handle.
struct KnobFixture {
    Recorder listener;
    BitmapRef background = solid(27, 27, kGreen);
    BitmapRef handle;
    CKnob knob;

    static BitmapRef crossHandle() {
        // White with a red plus: only the plus may be drawn.
        Pixmap h(5, 5, kWhiteCColor);
        for (int i = 0; i < 5; ++i) {
            h.set(2, i, kRed);
            h.set(i, 2, kRed);
        }
        return std::make_shared<CBitmap>(std::move(h));
    }
    KnobFixture() : handle(crossHandle()), knob({10, 20, 37, 47}, &listener, 3, background, handle) {}
};

TEST(Knob, HandleRunsClockwiseFromSevenThirtyToFourThirty) {
    KnobFixture f;
    // Centre (23.5, 33.5), radius 13.5 - 3 = 10.5; the handle's middle pixel lies on the circle.
    struct Case {
        float value;
        CPoint topLeft;
    };
    const Case cases[] = {
        {0.0f, {14, 39}},   // 225 degrees: down and left
        {0.5f, {22, 21}},   // 90 degrees: straight up
        {1.0f, {29, 39}},   // -45 degrees: down and right
        {1.0f / 6, {11, 31}},  // 180 degrees: left
        {5.0f / 6, {32, 31}},  // 0 degrees: right
        {-3.0f, {14, 39}},  // outside the range: at its ends
        {7.0f, {29, 39}},
    };
    for (const Case& c : cases) EXPECT_EQ(f.knob.handlePosition(c.value), c.topLeft) << c.value;
    // Mirror images about the vertical through the centre.
    for (float v = 0.0f; v <= 1.0f; v += 0.05f) {
        const CPoint a = f.knob.handlePosition(v), b = f.knob.handlePosition(1.0f - v);
        EXPECT_NEAR(a.x + b.x, 2 * 23.5 - 5, 1) << v;
        EXPECT_NEAR(a.y, b.y, 1) << v;
    }
}

TEST(Knob, DrawsTheBackgroundThenOnlyTheHandlesNonWhitePixels) {
    KnobFixture f;
    Pixmap p(50, 60, kBlue);
    CDrawContext dc(p, p.bounds());
    f.knob.setValue(0.5f);
    f.knob.draw(dc);
    EXPECT_EQ(f.knob.getOldValue(), 0.5f);
    EXPECT_EQ(picture(p, kRed, {22, 21, 27, 26}), (std::vector<std::string>{"..#..", "..#..", "#####", "..#..", "..#.."}));
    // The handle's white corners show the background; nothing white anywhere.
    EXPECT_EQ(p.get(22, 21), kGreen);
    EXPECT_EQ(boundsOf(p, [](CColor c) { return c == kWhiteCColor; }), CRect{});
    EXPECT_EQ(boundsOf(p, [](CColor c) { return !(c == kBlue); }), (CRect{10, 20, 37, 47}));
}

TEST(Knob, BackgroundComesFromItsOffset) {
    const BitmapRef background = coordinates(60, 60);
    CKnob knob({0, 0, 22, 22}, nullptr, 0, background, nullptr, {30, 7});
    Pixmap p(30, 30);
    CDrawContext dc(p, p.bounds());
    knob.draw(dc);
    EXPECT_EQ(p.get(0, 0), (CColor{30, 7, 7, 0}));
    EXPECT_EQ(p.get(21, 21), (CColor{51, 28, 7, 0}));
}

TEST(Knob, DragAddsTheTravelSinceThePressToTheValueAtThePress) {
    KnobFixture f;
    Pixmap p(50, 60);
    CDrawContext dc(p, p.bounds());
    f.knob.setValue(0.25f);
    f.knob.mouse(dc, at(20, 30));
    EXPECT_TRUE(f.listener.calls.empty());  // a press alone changes nothing
    struct Case {
        CPoint where;
        float value;
    };
    const Case cases[] = {
        {{30, 30}, 0.30f},   // right raises
        {{30, 20}, 0.35f},   // up raises
        {{20, 40}, 0.20f},   // down lowers
        {{0, 30}, 0.15f},    // left lowers
        {{20, -400}, 1.0f},  // held at the ends
        {{20, -500}, 1.0f},
        {{20, 400}, 0.0f},
    };
    for (const Case& c : cases) {
        f.knob.mouseMoved(dc, at(c.where.x, c.where.y));
        EXPECT_NEAR(f.knob.getValue(), c.value, 1e-6) << c.where.x << "," << c.where.y;
    }
    // Each change told once: the second move to the top end repeats 1.
    EXPECT_EQ(f.listener.calls.size(), 6u);
    EXPECT_EQ(f.knob.getOldValue(), 0.0f);  // drawn as it went
    f.knob.mouseUp(dc, at(20, 400, 0));
    f.knob.mouseMoved(dc, at(60, 30));
    EXPECT_EQ(f.knob.getValue(), 0.0f);  // the drag is over
    EXPECT_EQ(f.listener.calls.size(), 6u);
}

TEST(Knob, SnappingByTheListenerDoesNotHoldTheDragBack) {
    KnobFixture f;
    // The listener puts every value onto quarters, as the editor does for stepped parameters.
    f.listener.then = [](CControl* c) { c->setValue(std::floor(c->getValue() * 4.0f + 0.5f) / 4.0f); };
    Pixmap p(50, 60);
    CDrawContext dc(p, p.bounds());
    f.knob.mouse(dc, at(0, 0));
    for (int x = 1; x <= 100; ++x) f.knob.mouseMoved(dc, at(x, 0));
    // 100 pixels right from 0: half way, although every single pixel was snapped back.
    EXPECT_EQ(f.knob.getValue(), 0.5f);
}

// A tall vertical slider at (100, 50), 18 x 93, handle 18 x 9 from y 50 to 134.
struct VerticalFixture {
    Recorder listener;
    CVerticalSlider slider{{100, 50, 118, 143}, &listener, 4, 50, 134, solid(18, 9, kRed), solid(18, 93, kGreen),
                           {}, kBottom};
};

TEST(Slider, HandlePositionsAreFramePixelsBetweenTheFirstAndTheLast) {
    VerticalFixture v;
    EXPECT_EQ(v.slider.handleRect(0.0f), (CRect{100, 134, 118, 143}));  // kBottom: 0 at the bottom
    EXPECT_EQ(v.slider.handleRect(1.0f), (CRect{100, 50, 118, 59}));
    EXPECT_EQ(v.slider.handleRect(0.5f), (CRect{100, 92, 118, 101}));
    EXPECT_EQ(v.slider.handleRect(2.0f), (CRect{100, 50, 118, 59}));
    CVerticalSlider top({100, 50, 118, 143}, nullptr, 0, 50, 134, solid(18, 9, kRed), nullptr, {}, 0);
    EXPECT_EQ(top.handleRect(0.0f), (CRect{100, 50, 118, 59}));  // without kBottom: 0 at the top

    // A horizontal slider at (395, 63), 45 x 14, handle 9 x 13 from x 395 to 431.
    CHorizontalSlider h({395, 63, 440, 77}, nullptr, 0, 395, 431, solid(9, 13, kRed), nullptr);
    EXPECT_EQ(h.handleRect(0.0f), (CRect{395, 63, 404, 76}));  // kLeft: 0 at the left
    EXPECT_EQ(h.handleRect(1.0f), (CRect{431, 63, 440, 76}));
    EXPECT_EQ(h.handleRect(0.25f), (CRect{404, 63, 413, 76}));
    CHorizontalSlider right({395, 63, 440, 77}, nullptr, 0, 395, 431, solid(9, 13, kRed), nullptr, {}, 0);
    EXPECT_EQ(right.handleRect(0.0f), (CRect{431, 63, 440, 76}));
}

TEST(Slider, PressBesideTheHandleCentresItOnThePointer) {
    VerticalFixture v;
    Pixmap p(200, 200);
    CDrawContext dc(p, p.bounds());
    v.slider.mouse(dc, at(105, 80));  // the handle is at 134..143
    // The handle's middle (4 of 9) under the pointer: it starts at 76, 26 of 84 pixels down.
    EXPECT_NEAR(v.slider.getValue(), 1.0f - 26.0f / 84.0f, 1e-6);
    EXPECT_EQ(v.slider.handleRect(v.slider.getValue()).top, 76);
    ASSERT_EQ(v.listener.calls.size(), 1u);
    EXPECT_EQ(v.listener.calls[0].tag, 4);
    // Then the value follows the pointer's position, the same point kept under it.
    struct Case {
        int y;
        float value;
    };
    const Case cases[] = {{90, 1.0f - 36.0f / 84.0f}, {54, 1.0f}, {10, 1.0f}, {138, 0.0f}, {300, 0.0f}, {96, 0.5f}};
    for (const Case& c : cases) {
        v.slider.mouseMoved(dc, at(300, c.y));  // far beside it sideways: only y counts
        EXPECT_NEAR(v.slider.getValue(), c.value, 1e-6) << c.y;
    }
    EXPECT_EQ(v.listener.calls.size(), 5u);  // 10 repeats 54's 1, 300 repeats 138's 0
    v.slider.mouseUp(dc, at(300, 96, 0));
    v.slider.mouseMoved(dc, at(300, 60));
    EXPECT_EQ(v.slider.getValue(), 0.5f);
}

TEST(Slider, PressOnTheHandleKeepsTheGrabbedPoint) {
    VerticalFixture v;
    Pixmap p(200, 200);
    CDrawContext dc(p, p.bounds());
    v.slider.mouse(dc, at(110, 136));  // 2 pixels into the handle at 134
    EXPECT_EQ(v.slider.getValue(), 0.0f);
    EXPECT_TRUE(v.listener.calls.empty());
    v.slider.mouseMoved(dc, at(110, 126));  // handle to 124: 74 of 84 from the top
    EXPECT_NEAR(v.slider.getValue(), 10.0f / 84.0f, 1e-6);
    EXPECT_EQ(v.slider.handleRect(v.slider.getValue()).top, 124);

    CHorizontalSlider h({395, 63, 440, 77}, &v.listener, 8, 395, 431, solid(9, 13, kRed), nullptr);
    h.setValue(0.5f);  // handle at 413..422
    h.mouse(dc, at(420, 70));
    EXPECT_EQ(h.getValue(), 0.5f);
    h.mouseMoved(dc, at(429, 70));
    EXPECT_NEAR(h.getValue(), 27.0f / 36.0f, 1e-6);
    h.mouseUp(dc, at(429, 70, 0));
    h.mouse(dc, at(400, 66));  // beside: centred on 400, so starting at 396
    EXPECT_NEAR(h.getValue(), 1.0f / 36.0f, 1e-6);
}

TEST(Slider, DrawsTheTrackThenTheHandleWithWhiteShowingThrough) {
    Pixmap handle(18, 9, kRed);
    for (int x = 0; x < 18; ++x) handle.set(x, 0, kWhiteCColor);  // a white top row
    const BitmapRef track = coordinates(40, 120);
    CVerticalSlider s({100, 50, 118, 143}, nullptr, 0, 50, 134, std::make_shared<CBitmap>(handle), track, {2, 3});
    Pixmap p(200, 200, kBlue);
    CDrawContext dc(p, p.bounds());
    s.setValue(1.0f);
    s.draw(dc);
    EXPECT_EQ(s.getOldValue(), 1.0f);
    EXPECT_EQ(p.get(100, 50), (CColor{2, 3, 7, 0}));   // track from its offset under the white row
    EXPECT_EQ(p.get(117, 50), (CColor{19, 3, 7, 0}));
    EXPECT_TRUE(allOf(p, {100, 51, 118, 59}, kRed));
    EXPECT_EQ(p.get(105, 59), (CColor{7, 12, 7, 0}));
    EXPECT_EQ(boundsOf(p, [](CColor c) { return !(c == kBlue); }), (CRect{100, 50, 118, 143}));
}

void writeName(float value, char* text, void* user) {
    // The buffer arrives empty.
    *static_cast<bool*>(user) = text[0] == '\0';
    std::snprintf(text, kDisplayTextSize, value > 0.5f ? "HIGH" : "LO");
}

void fillWholeBuffer(float, char* text, void*) { std::memset(text, 'x', kDisplayTextSize); }

TEST(ParamDisplay, TextComesFromTheCallbackAndIsAlwaysTerminated) {
    CParamDisplay d({0, 0, 60, 15});
    bool empty = false;
    d.setStringConvert(writeName, &empty);
    char text[kDisplayTextSize];
    std::memset(text, 'q', sizeof text);
    d.setValue(0.9f);
    d.text(text);
    EXPECT_STREQ(text, "HIGH");
    EXPECT_TRUE(empty);
    d.setStringConvert(fillWholeBuffer, nullptr);
    d.text(text);
    EXPECT_EQ(std::strlen(text), size_t(kDisplayTextSize - 1));
    EXPECT_FALSE(d.hitTest({5, 5}));
}

TEST(ParamDisplay, BackFrameAndTextInTheirColours) {
    CParamDisplay d({10, 10, 90, 30});
    bool empty = false;
    d.setStringConvert(writeName, &empty);
    d.setBackColor(kGrey);
    d.setFrameColor(kGreen);
    d.setFontColor(kRed);
    Pixmap p(100, 40, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    d.draw(dc);
    EXPECT_EQ(d.getOldValue(), 0.0f);
    EXPECT_EQ(picture(p, kGreen, {9, 9, 91, 31}).front(), std::string(82, '.'));
    EXPECT_EQ(picture(p, kGreen, {10, 10, 90, 11}).front(), std::string(80, '#'));
    EXPECT_EQ(picture(p, kGreen, {10, 29, 90, 30}).front(), std::string(80, '#'));
    for (int y = 10; y < 30; ++y) {
        EXPECT_EQ(p.get(10, y), kGreen);
        EXPECT_EQ(p.get(89, y), kGreen);
    }
    EXPECT_EQ(p.get(12, 12), kGrey);
    const CRect ink = boundsOf(p, [](CColor c) { return c.red > c.green + 60 && c.red > c.blue + 60; });
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 50.0, 1.5);  // centred by default
    EXPECT_TRUE(allOf(p, {0, 0, 100, 10}, kWhiteCColor));
}

TEST(ParamDisplay, AlignmentShadowAndBackgroundFromTheBackOffset) {
    bool empty = false;
    struct Case {
        int align;
        double left, right;  // expected ink edges, with a pixel of bearing
    };
    const int width = textWidth("HIGH", {3, 0, kPlainFace});
    const double w = width;
    const Case cases[] = {{0, 10, 10 + w}, {1, 10 + (80 - w) / 2, 10 + (80 + w) / 2}, {2, 90 - w, 90}};
    for (const Case& c : cases) {
        CParamDisplay d({10, 10, 90, 30}, coordinates(200, 200), kShadowText);
        d.setBackOffset({50, 60});
        d.setStringConvert(writeName, &empty);
        d.setValue(1.0f);
        d.setFrameColor(kGreen);
        d.setFontColor(kRed);
        d.setShadowColor(kBlue);
        d.setHoriAlign(c.align);
        Pixmap p(100, 40, kWhiteCColor);
        CDrawContext dc(p, p.bounds());
        d.draw(dc);
        EXPECT_EQ(p.get(11, 11), (CColor{51, 61, 7, 0})) << c.align;  // the background from the back offset
        const CRect red = boundsOf(p, [](CColor x) { return x.red > 150 && x.blue < 100 && x.green < 100; });
        const CRect blue = boundsOf(p, [](CColor x) { return x.blue > 150 && x.red < 100 && x.green < 100; });
        ASSERT_FALSE(red.empty()) << c.align;
        ASSERT_FALSE(blue.empty()) << c.align;
        EXPECT_NEAR(red.left, c.left, 1.0) << c.align;
        EXPECT_NEAR(red.right, c.right, 1.0) << c.align;
        // The shadow lies one pixel down and right, under the text (its right edge blurred by
        // anti-aliasing; capitals end sharply at the baseline).
        EXPECT_EQ(blue.bottom, red.bottom + 1) << c.align;
        EXPECT_NEAR(blue.right, red.right + 1, 1) << c.align;
        EXPECT_GE(blue.left, red.left) << c.align;
        EXPECT_GE(blue.top, red.top) << c.align;
    }
    // Without kShadowText no shadow.
    CParamDisplay plain({10, 10, 90, 30});
    plain.setStringConvert(writeName, &empty);
    plain.setFontColor(kRed);
    plain.setShadowColor(kBlue);
    Pixmap p(100, 40, kWhiteCColor);
    CDrawContext dc(p, p.bounds());
    plain.draw(dc);
    EXPECT_EQ(boundsOf(p, [](CColor x) { return x.blue > 150 && x.red < 100; }), CRect{});
}

TEST(OptionMenu, EntriesAppendOrInsertAndTheCurrentOneStaysInTheList) {
    COptionMenu menu({0, 0, 43, 8}, nullptr, 2);
    struct Step {
        const char* text;
        int index;
        std::vector<std::string> after;
    };
    const Step steps[] = {
        {"b", -1, {"b"}},
        {"d", -1, {"b", "d"}},
        {"a", 0, {"a", "b", "d"}},
        {"c", 2, {"a", "b", "c", "d"}},
        {"e", 4, {"a", "b", "c", "d", "e"}},
        {"f", 99, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Step& s : steps) {
        menu.addEntry(s.text, s.index);
        std::vector<std::string> entries;
        for (int i = 0; i < menu.getNbEntries(); ++i) entries.push_back(menu.getEntry(i));
        EXPECT_EQ(entries, s.after) << s.text;
    }
    EXPECT_EQ(menu.getEntry(-1), nullptr);
    EXPECT_EQ(menu.getEntry(6), nullptr);
    EXPECT_EQ(menu.getCurrent(), 0);
    menu.setCurrent(3);
    EXPECT_EQ(menu.getCurrent(), 3);
    EXPECT_EQ(menu.getValue(), 3.0f);
    for (int outside : {-1, 6, 1000}) {
        menu.setCurrent(outside);
        EXPECT_EQ(menu.getCurrent(), 3) << outside;
        EXPECT_EQ(menu.getValue(), 3.0f) << outside;
    }
}

TEST(OptionMenu, ChooseMakesTheEntryCurrentAndTellsTheListener) {
    Recorder listener;
    COptionMenu menu({0, 0, 43, 8}, &listener, 12);
    for (const char* e : {"zero", "one", "two"}) menu.addEntry(e);
    Pixmap p(50, 10);
    CDrawContext dc(p, p.bounds());
    menu.choose(dc, 2);
    EXPECT_EQ(menu.getCurrent(), 2);
    EXPECT_EQ(menu.getValue(), 2.0f);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].tag, 12);
    EXPECT_EQ(listener.calls[0].value, 2.0f);
    EXPECT_EQ(menu.getOldValue(), 2.0f);  // drawn at once
    menu.choose(dc, 3);
    menu.choose(dc, -1);
    EXPECT_EQ(menu.getCurrent(), 2);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST(OptionMenu, FieldShowsBackFrameAndTheCurrentEntry) {
    auto draw = [](COptionMenu& menu) {
        Pixmap p(60, 20, kWhiteCColor);
        CDrawContext dc(p, p.bounds());
        menu.draw(dc);
        return p;
    };
    COptionMenu menu({5, 5, 55, 17}, nullptr, 0);
    menu.setBackColor(kGrey);
    menu.setFrameColor(kGreen);
    menu.setFontColor(kBlackCColor);
    const Pixmap empty = draw(menu);  // no entries: no text
    EXPECT_TRUE(allOf(empty, {6, 6, 54, 16}, kGrey));
    for (const char* e : {"flt freq", "mix pan"}) menu.addEntry(e);
    const Pixmap first = draw(menu);
    menu.setCurrent(1);
    const Pixmap second = draw(menu);
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(first == empty);
    for (const Pixmap* p : {&first, &second}) {
        EXPECT_EQ(p->get(5, 5), kGreen);
        EXPECT_EQ(p->get(54, 16), kGreen);
        EXPECT_EQ(p->get(6, 6), kGrey);
        EXPECT_TRUE(allOf(*p, {0, 0, 60, 5}, kWhiteCColor));
        EXPECT_TRUE(allOf(*p, {0, 17, 60, 20}, kWhiteCColor));
    }
    EXPECT_EQ(menu.getOldValue(), 1.0f);
    // With a background bitmap, the piece at the back offset instead of the back colour.
    COptionMenu withBitmap({5, 5, 55, 17}, nullptr, 0, coordinates(100, 100), nullptr, k3DIn);
    withBitmap.setBackOffset({20, 30});
    const Pixmap b = draw(withBitmap);
    EXPECT_EQ(b.get(6, 6), (CColor{21, 31, 7, 0}));
}

// A field lower than its font (8 pixels for 10 px text) shows each entry whole: at the largest
// size whose glyphs fit its height, with as many ink pixels as the text has unclipped.
TEST(OptionMenu, ALowFieldShowsItsEntriesWhole) {
    auto inked = [](const Pixmap& p) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += !(p.get(x, y) == kWhiteCColor);
        return n;
    };
    FontSpec fitting{5, fontPixels({5, 0, kPlainFace}), kPlainFace};
    while (inkAscent(fitting) + inkDescent(fitting) > 8) --fitting.size;
    for (const char* entry : {"(no src)", "sig width", "env row 2"}) {
        SCOPED_TRACE(entry);
        COptionMenu menu({5, 5, 48, 13}, nullptr, 0);
        menu.setFont(5);
        menu.setBackColor(kWhiteCColor);
        menu.setFrameColor(kWhiteCColor);
        menu.setFontColor(kBlackCColor);
        menu.addEntry(entry);
        Pixmap field(60, 20, kWhiteCColor);
        CDrawContext dc(field, field.bounds());
        menu.draw(dc);

        Pixmap free(100, 40, kWhiteCColor);
        drawText(free, free.bounds(), 10, 20, entry, fitting, kBlackCColor);
        EXPECT_GT(inked(free), 40);
        EXPECT_EQ(inked(field), inked(free));
    }
}

}  // namespace
}  // namespace gui
