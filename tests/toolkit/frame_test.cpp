// The frame: drawing order, single repaints, damage, idle, pointer routing and capture, the
// popup list of option menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/toolkit/frame.h"
#include "editor/toolkit/kick_button.h"
#include "editor/toolkit/knob.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/param_display.h"
#include "editor/toolkit/popup_list.h"
#include "tests/toolkit/fixtures.h"

namespace gui {
namespace {

using namespace gui::test;

// A view that fills a rectangle (its own unless told otherwise) and writes down what reaches it.
class Probe : public CView {
public:
    // The log is borrowed and may be null, in which case mouse events go unrecorded. The name is
    // kept as a bare pointer, so it has to outlive the probe; the tests pass literals.
    Probe(const CRect& size, CColor colour, std::vector<std::string>* log = nullptr, const char* name = "")
        : CView(size), colour_(colour), fill_(size), log_(log), name_(name) {}
    int draws = 0;
    // The clip of the latest draw, which shows how far the frame lets the view paint, whatever
    // fill_ asks for.
    CRect clipAtDraw{};
    // When false the probe still draws but fails every hit test, so presses can reach what lies
    // below it.
    bool takesMouse = true;
    void fillOnDraw(const CRect& r) { fill_ = r; }

    void draw(CDrawContext& context) override {
        ++draws;
        clipAtDraw = context.getClipRect();
        context.setFillColor(colour_);
        context.fillRect(fill_);
    }
    bool hitTest(CPoint where) const override { return takesMouse && CView::hitTest(where); }
    void mouse(CDrawContext& c, const MouseEvent& e) override { note("down", c, e); }
    void mouseMoved(CDrawContext& c, const MouseEvent& e) override { note("move", c, e); }
    void mouseUp(CDrawContext& c, const MouseEvent& e) override { note("up", c, e); }

private:
    // Writes entries such as "high down 15,15 b4". The buttons come from the context rather than
    // the event, so the log also proves that the frame hands them on.
    void note(const char* what, CDrawContext& c, const MouseEvent& e) {
        if (log_)
            log_->push_back(std::string(name_) + " " + what + " " + std::to_string(e.where.x) + "," +
                            std::to_string(e.where.y) + " b" + std::to_string(c.getMouseButtons()));
    }
    CColor colour_;
    CRect fill_;
    std::vector<std::string>* log_;
    const char* name_;
};

// A 40 x 30 frame on a background whose pixel (x, y) is {x, y, 7}.
struct FrameFixture {
    BitmapRef background = coordinates(40, 30);
    // Has to follow background, because members are initialised in the order declared and this one
    // reads it.
    CFrame frame{{0, 0, 40, 30}, background};
    // Destroyed before the frame, whose probes point to it, so a probe must not log from its
    // destructor.
    std::vector<std::string> log;

    // The frame takes ownership; the returned pointer is good until the view is removed and
    // deleted. All probes added here share one log, which therefore shows the order of events
    // across views.
    Probe* add(const CRect& r, CColor c, const char* name = "") {
        return static_cast<Probe*>(frame.addView(std::make_unique<Probe>(r, c, &log, name)));
    }
    // Has to match the pixel formula of coordinates() in the fixtures.
    CColor backgroundAt(int x, int y) const { return {uint8_t(x), uint8_t(y), 7, 0}; }
    // Compares each pixel with the one the background has at the same place, so a background drawn
    // at an offset fails too. An empty rectangle passes.
    bool showsBackground(const CRect& r) const {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!(frame.buffer().get(x, y) == backgroundAt(x, y))) return false;
        return true;
    }
};

TEST(Frame, DrawsTheBackgroundThenTheViewsInTheOrderAdded) {
    FrameFixture f;
    EXPECT_EQ(f.frame.buffer().width(), 40);
    EXPECT_EQ(f.frame.buffer().height(), 30);
    Probe* a = f.add({5, 5, 15, 15}, kRed);
    Probe* b = f.add({10, 10, 20, 20}, kBlue);
    EXPECT_EQ(a->getFrame(), &f.frame);  // attached when added
    EXPECT_TRUE(f.frame.contains(a));
    f.frame.drawAll();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    // Only the rows above 10 are checked, since the blue view covers part of the red one from
    // there on.
    EXPECT_TRUE(allOf(f.frame.buffer(), {5, 5, 15, 10}, kRed));
    EXPECT_TRUE(allOf(f.frame.buffer(), {10, 10, 20, 20}, kBlue));  // the later one on top
    EXPECT_TRUE(f.showsBackground({20, 0, 40, 30}));
    EXPECT_TRUE(f.showsBackground({0, 0, 5, 30}));
    EXPECT_EQ(f.frame.takeDamage(), (CRect{0, 0, 40, 30}));
    EXPECT_EQ(f.frame.takeDamage(), CRect{});  // taken
}

TEST(Frame, DrawOfOneViewPutsTheBackgroundUnderItAndStaysInsideIt) {
    FrameFixture f;
    Probe* a = f.add({5, 5, 15, 15}, kRed);
    Probe* b = f.add({30, 20, 50, 40}, kGreen);  // partly outside the frame
    f.frame.drawAll();
    // Discards the damage of the full drawing, so that the next takeDamage reports the single
    // repaint alone.
    f.frame.takeDamage();
    // Now it draws less of itself and spills far beyond its rectangle.
    a->fillOnDraw({0, 0, 10, 10});
    f.frame.draw(a);
    EXPECT_EQ(a->draws, 2);
    // This clip cuts the fill of {0, 0, 10, 10} down to {5, 5, 10, 10}.
    EXPECT_EQ(a->clipAtDraw, (CRect{5, 5, 15, 15}));
    EXPECT_TRUE(allOf(f.frame.buffer(), {5, 5, 10, 10}, kRed));
    // The view no longer fills this strip, so only a background painted first can remove what the
    // earlier drawing left there.
    EXPECT_TRUE(f.showsBackground({10, 5, 15, 15}));  // the old red is gone
    EXPECT_TRUE(f.showsBackground({0, 0, 40, 5}));    // the spill is cut off
    EXPECT_TRUE(f.showsBackground({0, 0, 5, 30}));
    EXPECT_EQ(f.frame.takeDamage(), (CRect{5, 5, 15, 15}));
    f.frame.draw(b);
    // The view's {30, 20, 50, 40} is cut at the frame's edge of 40 by 30, and the damage is cut in
    // the same way.
    EXPECT_EQ(b->clipAtDraw, (CRect{30, 20, 40, 30}));
    EXPECT_EQ(f.frame.takeDamage(), (CRect{30, 20, 40, 30}));
    // Damage grows by each drawn rectangle until taken.
    f.frame.draw(a);
    f.frame.draw(b);
    // Damage is one bounding rectangle: {5, 5, 15, 15} and {30, 20, 40, 30} join to {5, 5, 40,
    // 30}, including the untouched area between them.
    EXPECT_EQ(f.frame.takeDamage(), (CRect{5, 5, 40, 30}));
    // A view that is not in the frame is not drawn.
    Probe stranger({0, 0, 3, 3}, kBlue);
    f.frame.draw(&stranger);
    EXPECT_EQ(stranger.draws, 0);
    EXPECT_EQ(f.frame.takeDamage(), CRect{});
}

TEST(Frame, IdleRepaintsTheDirtyViews) {
    FrameFixture f;
    Probe* a = f.add({0, 0, 5, 5}, kRed);
    Probe* b = f.add({10, 0, 15, 5}, kBlue);
    EXPECT_TRUE(a->isDirty());  // new views wait for their first drawing
    // The result tells whether anything was repainted; the second call below finds no dirty view
    // and returns false.
    EXPECT_TRUE(f.frame.idle());
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    EXPECT_FALSE(a->isDirty());
    f.frame.takeDamage();
    EXPECT_FALSE(f.frame.idle());
    EXPECT_EQ(f.frame.takeDamage(), CRect{});
    b->setDirty();
    EXPECT_TRUE(f.frame.idle());
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(f.frame.takeDamage(), (CRect{10, 0, 15, 5}));

    // A control's new value reaches the buffer at the next idle.
    auto* kick = static_cast<CKickButton*>(
        f.frame.addView(std::make_unique<CKickButton>(CRect{20, 20, 24, 23}, nullptr, 0, 3, [] {
            // Two pictures of 4 by 3 stacked in one bitmap: red on top for value 0, green below
            // for value 1.
            Pixmap p(4, 6, kRed);
            for (int y = 3; y < 6; ++y)
                for (int x = 0; x < 4; ++x) p.set(x, y, kGreen);
            return std::make_shared<CBitmap>(std::move(p));
        }())));
    f.frame.idle();
    EXPECT_TRUE(allOf(f.frame.buffer(), {20, 20, 24, 23}, kRed));
    kick->setValue(1.0f);
    // Still red: setting the value marks the control for repainting but leaves the buffer alone
    // until idle runs.
    EXPECT_TRUE(allOf(f.frame.buffer(), {20, 20, 24, 23}, kRed));
    EXPECT_TRUE(f.frame.idle());
    EXPECT_TRUE(allOf(f.frame.buffer(), {20, 20, 24, 23}, kGreen));
    // Repainting brings the old value level with the current one.
    EXPECT_EQ(kick->getOldValue(), 1.0f);
}

TEST(Frame, UpdateOfAControlInTheFrameDrawsItThereAtOnce) {
    FrameFixture f;
    auto* kick = static_cast<CKickButton*>(f.frame.addView(
        std::make_unique<CKickButton>(CRect{2, 2, 6, 5}, nullptr, 0, 3, solid(4, 6, kBlue))));
    f.frame.drawAll();
    f.frame.takeDamage();
    // One context serves both updates. The damage that follows the second shows that the frame
    // takes note of a control drawn this way, without waiting for idle.
    CDrawContext dc = f.frame.context();
    kick->update(dc);
    EXPECT_EQ(f.frame.takeDamage(), CRect{});  // unchanged value: nothing to do
    kick->setValue(1.0f);
    kick->update(dc);
    EXPECT_EQ(f.frame.takeDamage(), (CRect{2, 2, 6, 5}));
    EXPECT_FALSE(kick->isDirty());
}

TEST(Frame, PressGoesToTheTopmostViewThatTakesItWhichThenHasThePointer) {
    FrameFixture f;
    f.add({0, 0, 20, 20}, kRed, "low");
    f.add({10, 10, 30, 30}, kBlue, "high");
    // Added last and as large as the frame, so it is on top everywhere; the search for a taker has
    // to pass through it.
    Probe* glass = f.add({0, 0, 40, 30}, kGreen, "glass");
    glass->takesMouse = false;
    f.frame.onMouseDown(at(15, 15, kRButton));
    f.frame.onMouseMoved(at(2, 2, kRButton));   // outside "high": still its
    f.frame.onMouseMoved(at(-50, 99, kRButton));  // outside the frame too
    // The event carries the buttons still held after the release, here none, which ends the
    // capture.
    f.frame.onMouseUp(at(-50, 99, 0));
    f.frame.onMouseMoved(at(5, 5, 0));          // no capture any more: nobody
    f.frame.onMouseDown(at(5, 5));
    f.frame.onMouseUp(at(5, 5, 0));
    f.frame.onMouseDown(at(35, 2));             // only the glass there, which takes no mouse
    f.frame.onMouseUp(at(35, 2, 0));
    // The move to 5,5 and the press at 35,2 leave no entry, as neither had a view to go to.
    EXPECT_EQ(f.log, (std::vector<std::string>{"high down 15,15 b4", "high move 2,2 b4", "high move -50,99 b4",
                                                "high up -50,99 b0", "low down 5,5 b1", "low up 5,5 b0"}));
}

TEST(Frame, ASecondButtonStaysWithTheViewUntilAllAreUp) {
    FrameFixture f;
    f.add({0, 0, 10, 10}, kRed, "a");
    f.add({20, 0, 30, 10}, kBlue, "b");
    f.frame.onMouseDown(at(5, 5, kLButton));
    f.frame.onMouseDown(at(25, 5, kLButton | kRButton));  // over b, but a has the pointer
    f.frame.onMouseUp(at(25, 5, kRButton));                // one button still down
    f.frame.onMouseUp(at(25, 5, 0));
    // While a holds the pointer, the second press and the first release both reach it as moves: b5
    // is left and right together, b4 is right alone. Only the release that leaves no button down
    // becomes an up, and b hears nothing.
    EXPECT_EQ(f.log, (std::vector<std::string>{"a down 5,5 b1", "a move 25,5 b5", "a move 25,5 b4", "a up 25,5 b0"}));
}

TEST(Frame, CurrentLocationAndTheViewUnderIt) {
    FrameFixture f;
    // Before any pointer event the location lies outside the frame, so no view is under it.
    EXPECT_EQ(f.frame.getCurrentLocation(), (CPoint{-1, -1}));
    Probe* low = f.add({0, 0, 20, 20}, kRed);
    Probe* high = f.add({10, 10, 30, 30}, kBlue);
    Probe* glass = f.add({0, 0, 40, 30}, kGreen);
    glass->takesMouse = false;
    struct Case {
        CPoint where;
        CView* view;
    };
    // The point (29, 29) is the last pixel of the upper view, whose right and bottom edges at 30
    // are excluded. At (35, 5) there is only the glass, which refuses the hit, so the answer is
    // null.
    const Case cases[] = {{{5, 5}, low},   {{15, 15}, high}, {{29, 29}, high},
                          {{35, 5}, nullptr}, {{-1, -1}, nullptr}, {{100, 5}, nullptr}};
    for (const Case& c : cases) {
        f.frame.setCurrentLocation(c.where);
        EXPECT_EQ(f.frame.getCurrentLocation(), c.where);
        EXPECT_EQ(f.frame.getCurrentView(), c.view) << c.where.x << "," << c.where.y;
    }
    // Pointer events move the location as well.
    f.frame.onMouseMoved(at(7, 8, 0));
    EXPECT_EQ(f.frame.getCurrentLocation(), (CPoint{7, 8}));
    EXPECT_EQ(f.frame.getCurrentView(), low);
}

TEST(Frame, RemovedViewIsNeitherDrawnNorClickable) {
    FrameFixture f;
    Probe* low = f.add({0, 0, 20, 20}, kRed, "low");
    Probe* high = f.add({10, 10, 30, 30}, kBlue, "high");
    f.frame.drawAll();
    f.frame.onMouseDown(at(15, 15));  // high has the pointer
    // With false the view is handed back and the caller owns it; with true, as further down, it is
    // deleted and null is returned.
    std::unique_ptr<CView> kept = f.frame.removeView(high, false);
    ASSERT_EQ(kept.get(), high);
    EXPECT_FALSE(f.frame.contains(high));
    // The lower view lies under this point but gets no move either, because it was not the one
    // pressed.
    f.frame.onMouseMoved(at(16, 16));  // the capture went with it
    f.frame.onMouseUp(at(16, 16, 0));
    // What it covered shows again: the lower view and the background.
    EXPECT_TRUE(allOf(f.frame.buffer(), {10, 10, 20, 20}, kRed));
    EXPECT_TRUE(f.showsBackground({20, 20, 30, 30}));
    f.frame.setCurrentLocation({15, 15});
    EXPECT_EQ(f.frame.getCurrentView(), low);
    f.frame.onMouseDown(at(15, 15));
    f.frame.onMouseUp(at(15, 15, 0));
    // Every way of drawing is tried after this count: idle on a dirty view, a full drawing and a
    // direct request. None may raise it.
    const int draws = high->draws;
    high->setDirty();
    f.frame.idle();
    f.frame.drawAll();
    f.frame.draw(high);
    EXPECT_EQ(high->draws, draws);
    EXPECT_EQ(f.log, (std::vector<std::string>{"high down 15,15 b1", "low down 15,15 b1", "low up 15,15 b0"}));
    // Released: deleted, nothing comes back.
    EXPECT_EQ(f.frame.removeView(low, true), nullptr);
    // The pointer now dangles and serves as an address to look up, nothing more.
    EXPECT_FALSE(f.frame.contains(low));
    // Null here does not mean the view was deleted; kept still owns it.
    EXPECT_EQ(f.frame.removeView(kept.get(), false), nullptr);  // not in the frame
}

TEST(Frame, ContextDrawsIntoTheBufferWithTheMouseButtons) {
    FrameFixture f;
    CDrawContext dc = f.frame.context(kRButton);
    EXPECT_EQ(dc.getMouseButtons(), kRButton);
    EXPECT_EQ(dc.getClipRect(), (CRect{0, 0, 40, 30}));
    dc.setFillColor(kGreen);
    dc.fillRect({-5, -5, 3, 2});
    EXPECT_EQ(f.frame.buffer().get(0, 0), kGreen);
    // The fill of {-5, -5, 3, 2} ends before column 3 and row 2, so this is its last pixel.
    EXPECT_EQ(f.frame.buffer().get(2, 1), kGreen);
    EXPECT_EQ(f.frame.context().getMouseButtons(), 0);
}

TEST(Frame, ControlsWorkedThroughTheFrameTellTheirListener) {
    FrameFixture f;
    Recorder listener;
    auto* key = static_cast<CKickButton*>(f.frame.addView(
        std::make_unique<CKickButton>(CRect{0, 0, 6, 10}, &listener, 7, 10, solid(6, 20, kRed))));
    auto* knob = static_cast<CKnob*>(
        f.frame.addView(std::make_unique<CKnob>(CRect{10, 0, 32, 22}, &listener, 8, solid(22, 22, kGreen), nullptr)));
    f.frame.drawAll();
    f.frame.takeDamage();
    f.frame.onMouseDown(at(2, 2, kRButton));
    EXPECT_EQ(key->getValue(), 1.0f);
    EXPECT_EQ(f.frame.takeDamage(), (CRect{0, 0, 6, 10}));  // drawn at once
    // The pointer is now over the knob, but the key was pressed and keeps the capture, so the knob
    // must not react.
    f.frame.onMouseMoved(at(20, 2, kRButton));
    f.frame.onMouseUp(at(20, 2, 0));
    f.frame.onMouseDown(at(20, 10));
    // Twenty pixels to the right turn the knob from 0 to 0.1. Column 40 is beyond its right edge
    // of 32, so this relies on the capture as well.
    f.frame.onMouseMoved(at(40, 10));
    f.frame.onMouseUp(at(40, 10, 0));
    // The expected calls are 1 for the key's press, 0 when it comes up again, and one for the
    // knob's drag. Pressing or releasing the knob without turning it adds none.
    ASSERT_EQ(listener.calls.size(), 3u);
    EXPECT_EQ(listener.calls[0].tag, 7);
    EXPECT_EQ(listener.calls[0].value, 1.0f);
    EXPECT_EQ(listener.calls[0].buttons, kRButton);
    EXPECT_EQ(listener.calls[1].value, 0.0f);
    EXPECT_EQ(listener.calls[2].tag, 8);
    EXPECT_NEAR(listener.calls[2].value, 0.1f, 1e-6);
    EXPECT_NEAR(knob->getOldValue(), 0.1f, 1e-6);
}

// A 120 x 100 frame with a menu of three entries at (10, 20).
struct MenuFixture {
    CFrame frame{{0, 0, 120, 100}, solid(120, 100, kWhiteCColor)};
    Recorder listener;
    // Borrowed: the frame owns the menu.
    COptionMenu* menu;

    explicit MenuFixture(CRect field = {10, 20, 53, 28}) {
        auto m = std::make_unique<COptionMenu>(field, &listener, 12);
        m->setFont(5);
        m->setBackColor(kGrey);
        m->setFrameColor(kGreen);
        m->setFontColor(kBlackCColor);
        for (const char* e : {"(no dst)", "sig pitch", "flt freq"}) m->addEntry(e);
        // The move leaves m empty, so the pointer to keep is the one addView returns.
        menu = static_cast<COptionMenu*>(frame.addView(std::move(m)));
        frame.drawAll();
        // Clears the damage of the first drawing, so a test sees just what its own actions cause.
        frame.takeDamage();
    }
    // Gives null when the pointer is over something else, even with a list open. Move the location
    // onto the list before calling it.
    CPopupList* popup() const {
        // The popup is the view under the pointer when the pointer is over it.
        return dynamic_cast<CPopupList*>(frame.getCurrentView());
    }
};

TEST(OptionMenuPopup, ClickOpensTheListBelowTheFieldAndAClickOnAnEntryChoosesIt) {
    MenuFixture f;
    f.frame.onMouseDown(at(20, 24));
    ASSERT_TRUE(f.frame.hasPopup());
    f.frame.onMouseUp(at(20, 24, 0));  // the opening click's release leaves it open
    ASSERT_TRUE(f.frame.hasPopup());
    const int row = CPopupList::rowHeight(*f.menu);
    EXPECT_EQ(row, fontAscent({5, 0, kPlainFace}) + fontDescent({5, 0, kPlainFace}));
    const CRect list = CPopupList::placement(*f.menu, f.frame.getViewSize());
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.top, 28);
    EXPECT_GE(list.width(), 43);
    // The extra 2 is the frame line, one pixel on either side; the height below allows for it in
    // the same way.
    EXPECT_GE(list.width(), textWidth("sig pitch", f.menu->font()) + 2);
    EXPECT_EQ(list.height(), 3 * row + 2);
    EXPECT_FALSE(f.frame.takeDamage().empty());  // the list is drawn at once
    // The list shows on top: its frame line in the menu's frame colour.
    EXPECT_EQ(f.frame.buffer().get(list.left, list.top), kGreen);
    EXPECT_EQ(f.frame.buffer().get(list.right - 1, list.bottom - 1), kGreen);

    // Past the frame line, one whole row and half of the next: the middle of the second row, which
    // is entry 1.
    f.frame.setCurrentLocation({list.left + 5, list.top + 1 + row + row / 2});
    CPopupList* popup = f.popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(&popup->menu(), f.menu);
    EXPECT_EQ(popup->entryAt(f.frame.getCurrentLocation()), 1);
    EXPECT_EQ(popup->entryRect(2), (CRect{list.left + 1, list.top + 1 + 2 * row, list.right - 1, list.top + 1 + 3 * row}));
    // Setting the location does not count as moving the pointer, so the highlight has not followed
    // to entry 1 yet.
    EXPECT_EQ(popup->highlighted(), 0);  // the current entry until the pointer moves over one
    f.frame.onMouseMoved(at(list.left + 5, list.top + 1 + 2 * row + 1, 0));
    EXPECT_EQ(popup->highlighted(), 2);
    EXPECT_EQ(f.frame.buffer().get(list.left + 1, list.top + 1 + 2 * row), kBlackCColor);  // highlighted row

    // The press is on entry 1 while entry 2 is highlighted, so the choice has to come from the
    // position of the press.
    f.frame.onMouseDown(at(list.left + 5, list.top + 1 + row + 1, kLButton));
    EXPECT_FALSE(f.frame.hasPopup());
    EXPECT_EQ(f.menu->getCurrent(), 1);
    EXPECT_EQ(f.menu->getValue(), 1.0f);
    ASSERT_EQ(f.listener.calls.size(), 1u);
    EXPECT_EQ(f.listener.calls[0].tag, 12);
    EXPECT_EQ(f.listener.calls[0].value, 1.0f);
    f.frame.onMouseUp(at(list.left + 5, list.top + 1 + row + 1, 0));
    // Where the list was, the frame is as if it had never been there.
    const Pixmap now = f.frame.buffer();
    f.frame.drawAll();
    EXPECT_TRUE(now == f.frame.buffer());
}

TEST(OptionMenuPopup, ClickOutsideClosesTheListUnchanged) {
    MenuFixture f;
    auto* other = static_cast<CKickButton*>(
        f.frame.addView(std::make_unique<CKickButton>(CRect{100, 0, 110, 10}, &f.listener, 3, 10, nullptr)));
    // A choice other than the initial 0, so that a list which reset the menu on closing would be
    // noticed. The empty call list below also shows that setCurrent does not tell the listener.
    f.menu->setCurrent(2);
    f.frame.drawAll();
    f.frame.onMouseDown(at(20, 24));
    f.frame.onMouseUp(at(20, 24, 0));
    ASSERT_TRUE(f.frame.hasPopup());
    f.frame.onMouseDown(at(105, 5));  // on another control: only closes the list
    f.frame.onMouseUp(at(105, 5, 0));
    EXPECT_FALSE(f.frame.hasPopup());
    EXPECT_EQ(f.menu->getCurrent(), 2);
    // The press that closes the list is used up by that and does not reach the button under it.
    EXPECT_EQ(other->getValue(), 0.0f);
    EXPECT_TRUE(f.listener.calls.empty());
    const Pixmap now = f.frame.buffer();
    f.frame.drawAll();
    EXPECT_TRUE(now == f.frame.buffer());
}

TEST(OptionMenuPopup, ListIsShiftedToStayInsideTheFrame) {
    struct Case {
        CRect field;
    };
    // Fields too far right, at the bottom edge, in the bottom-right corner, and beyond the
    // top-left corner.
    const Case cases[] = {{{90, 20, 118, 28}}, {{10, 92, 53, 100}}, {{100, 95, 120, 100}}, {{-30, -20, 10, -12}}};
    for (const Case& c : cases) {
        MenuFixture f(c.field);
        const CRect list = CPopupList::placement(*f.menu, f.frame.getViewSize());
        // Holds only when the list lies wholly inside the frame, since otherwise the intersection
        // is smaller.
        EXPECT_EQ(list.intersect(f.frame.getViewSize()), list) << c.field.left << "," << c.field.top;
        // Moved only as far as needed.
        const int width = list.width(), height = list.height();
        // A list 50 wide for a field at 90 would start at min(90, 70) = 70. The limit to 0 is
        // applied last, so it wins for a field at -30 and for a list wider than the frame.
        EXPECT_EQ(list.left, std::max(0, std::min(c.field.left, 120 - width))) << c.field.left;
        // Near the bottom the list slides up over its field instead of opening above it: for a
        // field ending at 100, its top is 100 less its height.
        EXPECT_EQ(list.top, std::max(0, std::min(c.field.bottom, 100 - height))) << c.field.top;
    }
    // Larger than the frame: from its top-left corner.
    MenuFixture small;
    for (int i = 0; i < 20; ++i) small.menu->addEntry("an entry far too wide for so small a frame");
    const CRect list = CPopupList::placement(*small.menu, {0, 0, 120, 100});
    EXPECT_GT(list.width(), 120);
    EXPECT_GT(list.height(), 100);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.top, 0);
}

TEST(OptionMenuPopup, DrawOfAViewBelowKeepsTheListOnTop) {
    MenuFixture f;
    // Spans the frame's width from row 30 to 44, so it passes behind the list, which starts at row
    // 28.
    auto* display = static_cast<CParamDisplay*>(
        f.frame.addView(std::make_unique<CParamDisplay>(CRect{0, 30, 120, 45})));
    display->setBackColor(kRed);
    f.frame.drawAll();
    f.frame.onMouseDown(at(20, 24));
    const CRect list = CPopupList::placement(*f.menu, f.frame.getViewSize());
    display->setValue(0.5f);
    // Repaints the display's whole rectangle, including the part behind the list, so the list has
    // to be painted again after it.
    f.frame.draw(display);
    EXPECT_EQ(f.frame.buffer().get(list.left, 35), kGreen);  // the list's left frame line
    // Just right of the list the display shows, so row 35 really runs through both.
    EXPECT_EQ(f.frame.buffer().get(list.right + 1, 35), kRed);
    // A menu without entries opens nothing.
    MenuFixture empty;
    auto* bare = static_cast<COptionMenu*>(
        empty.frame.addView(std::make_unique<COptionMenu>(CRect{60, 60, 100, 68}, &empty.listener, 1)));
    ASSERT_EQ(bare->getNbEntries(), 0);
    // Hits the menu without entries; the fixture's own menu, which has three, lies elsewhere at
    // (10, 20).
    empty.frame.onMouseDown(at(70, 64));
    EXPECT_FALSE(empty.frame.hasPopup());
}

}  // namespace
}  // namespace gui
