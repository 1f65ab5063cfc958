// The popup menu: nested submenus opened by hovering, a press choosing, marks, disabled
// entries and separators, closing, and boxes kept inside the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/toolkit/frame.h"
#include "editor/toolkit/popup_menu.h"
#include "tests/toolkit/fixtures.h"

namespace gui::test {
namespace {


// Drives a popup menu through a real frame with simulated mouse events and checks the menu's
// geometry, the pixels in the frame's buffer and the entries that were chosen. Tests ask the open
// menu for a row's rectangle and send the event to its centre, so few positions are fixed numbers.
// Each entry's callback appends a word to a list, which shows what was chosen and how often. The
// menu pointer is used only while the popup is open; once a press has closed it, tests look at the
// frame and the list alone.
struct MenuFixture {
    CFrame frame{{0, 0, 300, 200}, solid(300, 200, kGrey)};
    std::vector<std::string> chosen;
    MenuFixture() { frame.drawAll(); }

    // The tests address rows by the order of these calls: 0 Library, 1 the separator, 2 Load, 3
    // Save, 4 Sustain, 5 Zoom. Inserting an entry shifts every later index. The callbacks capture
    // this, so the fixture must stay where it is while a menu is open.
    std::unique_ptr<CMenu> build() {
        auto menu = std::make_unique<CMenu>();
        CMenu& library = menu->addSubmenu("Library");
        CMenu& bass = library.addSubmenu("Bass");
        bass.add("Deep", [this] { chosen.push_back("Deep"); });
        bass.add("Round", [this] { chosen.push_back("Round"); });
        library.addSubmenu("Pad").add("Wide", [this] { chosen.push_back("Wide"); });
        menu->addSeparator();
        menu->add("Load preset...", [this] { chosen.push_back("Load"); });
        menu->add("Save preset...", [this] { chosen.push_back("Save"); }).enabled = false;
        menu->addCheck("Sustain pedal holds notes", true, [this] { chosen.push_back("Sustain"); });
        CMenu& zoom = menu->addSubmenu("Zoom");
        zoom.addRadio("100 %", true, [this] { chosen.push_back("100"); });
        zoom.addRadio("200 %", false, [this] { chosen.push_back("200"); });
        return menu;
    }
    CPopupMenu* open(CPoint where) { return showMenu(frame, build(), where); }
    CPopupMenu* popup() const { return frame.hasPopup() ? dynamic_cast<CPopupMenu*>(frame.getCurrentView()) : nullptr; }
    // Zero buttons makes this a pure hover.
    void move(CPoint p) { frame.onMouseMoved({p, 0}); }
    void press(CPoint p, int buttons = kLButton) {
        frame.onMouseDown({p, buttons});
        frame.onMouseUp({p, 0});
    }
};

TEST(PopupMenu, HoverOpensNestedSubmenusAndAPressChooses) {
    MenuFixture f;
    CPopupMenu* menu = f.open({20, 10});
    ASSERT_TRUE(f.frame.hasPopup());
    EXPECT_EQ(menu->box(0).left, 20);
    EXPECT_EQ(menu->box(0).top, 10);
    EXPECT_EQ(menu->levels(), 1);

    f.move(centre(menu->entryRect(0, 0)));  // Library
    ASSERT_EQ(menu->levels(), 2);
    // Right edges are exclusive, so the two boxes share one pixel column.
    EXPECT_EQ(menu->box(1).left, menu->box(0).right - 1);  // beside its row
    EXPECT_EQ(menu->box(1).top, menu->entryRect(0, 0).top - 1);
    f.move(centre(menu->entryRect(1, 1)));  // Pad
    ASSERT_EQ(menu->levels(), 3);
    EXPECT_EQ(menu->menuAt(2).entry(0).title, "Wide");
    f.move(centre(menu->entryRect(1, 0)));  // back to Bass: Pad's box goes, Bass's comes
    // The count is 3 before and after the move, so it cannot show that the box was swapped. The
    // title does: Pad has no entry 1.
    ASSERT_EQ(menu->levels(), 3);
    EXPECT_EQ(menu->menuAt(2).entry(1).title, "Round");
    // The frame shows the boxes: the menu's background where Bass's box lies.
    EXPECT_FALSE(allOf(f.frame.buffer(), menu->box(2), kGrey));

    f.press(centre(menu->entryRect(2, 1)));
    EXPECT_FALSE(f.frame.hasPopup());
    EXPECT_EQ(f.chosen, std::vector<std::string>{"Round"});
    // Everything the menu covered shows the background again.
    EXPECT_TRUE(allOf(f.frame.buffer(), f.frame.getViewSize(), kGrey));
}

TEST(PopupMenu, DisabledEntriesSeparatorsAndBordersDoNothing) {
    MenuFixture f;
    CPopupMenu* menu = f.open({20, 10});
    f.press(centre(menu->entryRect(0, 1)));  // the separator
    f.press(centre(menu->entryRect(0, 3)));  // Save preset..., disabled
    f.press({menu->box(0).left, menu->box(0).top});  // the border
    // The three presses are judged together: had one closed the menu or chosen something, this or
    // the next check would fail.
    ASSERT_TRUE(f.frame.hasPopup());
    EXPECT_TRUE(f.chosen.empty());
    f.move(centre(menu->entryRect(0, 3)));
    EXPECT_EQ(menu->levels(), 1);
    // The list holds Sustain alone, which also confirms that the earlier presses added nothing.
    f.press(centre(menu->entryRect(0, 4)), kRButton);  // either button chooses
    EXPECT_EQ(f.chosen, std::vector<std::string>{"Sustain"});
}

TEST(PopupMenu, APressOutsideClosesWithoutChoosing) {
    MenuFixture f;
    CPopupMenu* menu = f.open({20, 10});
    f.move(centre(menu->entryRect(0, 0)));
    ASSERT_EQ(menu->levels(), 2);
    // This point must stay clear of both open boxes; if wider titles or more rows reached it, the
    // press would land on the menu instead.
    f.press({290, 190});
    EXPECT_FALSE(f.frame.hasPopup());
    EXPECT_TRUE(f.chosen.empty());
    EXPECT_TRUE(allOf(f.frame.buffer(), f.frame.getViewSize(), kGrey));
}

TEST(PopupMenu, MarksShowOnlyWhereSet) {
    MenuFixture f;
    CPopupMenu* menu = f.open({20, 10});
    const Pixmap& p = f.frame.buffer();
    // Looks for a mark in a strip 12 pixels wide at the row's left end. The background is sampled
    // from the same row, so the check does not depend on a fixed menu colour.
    auto markInk = [&](const CRect& row) {
        const CColor back = p.get(row.left + 1, row.top + 1);
        return !allOf(p, {row.left + 2, row.top + 1, row.left + 14, row.bottom - 1}, back);
    };
    EXPECT_TRUE(markInk(menu->entryRect(0, 4)));   // the check that is on
    EXPECT_FALSE(markInk(menu->entryRect(0, 2)));  // a plain entry
    f.move(centre(menu->entryRect(0, 5)));         // Zoom
    ASSERT_EQ(menu->levels(), 2);
    f.move({menu->box(1).right + 5, menu->box(1).bottom + 5});  // off the rows: no highlight
    EXPECT_TRUE(markInk(menu->entryRect(1, 0)));
    EXPECT_FALSE(markInk(menu->entryRect(1, 1)));
}

TEST(PopupMenu, BoxesStayInsideTheFrame) {
    // Near the bottom right corner, at the top left, in the middle, and a point outside the frame
    // on both axes.
    for (CPoint where : {CPoint{290, 190}, CPoint{0, 0}, CPoint{150, 150}, CPoint{-20, 400}}) {
        MenuFixture f;
        CPopupMenu* menu = f.open(where);
        f.move(centre(menu->entryRect(0, 0)));
        f.move(centre(menu->entryRect(1, 0)));
        ASSERT_EQ(menu->levels(), 3) << where.x << "," << where.y;
        for (int lv = 0; lv < menu->levels(); ++lv) {
            const CRect b = menu->box(lv);
            // A box equals its intersection with the frame only if no part of it sticks out.
            EXPECT_EQ(b.intersect(f.frame.getViewSize()), b) << where.x << "," << where.y << " level " << lv;
        }
        // A submenu that has no room to the right opens to the left of its parent.
        if (where.x == 290) EXPECT_EQ(menu->box(1).right, menu->box(0).left + 1);
    }
}


// A menu taller than the frame runs on in further columns: every entry shows inside the frame,
// on its own place, and can be chosen.
TEST(PopupMenu, AMenuTallerThanTheFrameRunsOnInColumns) {
    CFrame frame{{0, 0, 420, 200}, solid(420, 200, kGrey)};
    frame.drawAll();
    std::vector<std::string> chosen;
    // The separator after the tenth sound takes an index too: Sound 10 is entry 9, Sound 11 is
    // entry 11, and a count of 30 gives 31 entries, with Sound 30 at index 30.
    auto fill = [&](CMenu& m, int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string title = "Sound " + std::to_string(i);
            // The title is captured by value because it ends with the loop pass, while the
            // callback runs later.
            m.add(title, [&chosen, title] { chosen.push_back(title); });
            if (i == 10) m.addSeparator();
        }
    };
    auto top = std::make_unique<CMenu>();
    top->add("Load preset...", [] {});
    fill(top->addSubmenu("Library"), 30);
    CPopupMenu* menu = showMenu(frame, std::move(top), {10, 150});
    frame.onMouseMoved({centre(menu->entryRect(0, 1)), 0});
    ASSERT_EQ(menu->levels(), 2);
    const CMenu& sounds = menu->menuAt(1);
    const CRect box = menu->box(1);
    EXPECT_EQ(box.intersect(frame.getViewSize()), box);
    EXPECT_EQ(box.left, menu->box(0).right - 1);
    // The last entry lies further right than the first only if the rows wrapped into another
    // column.
    EXPECT_GT(menu->entryRect(1, sounds.count() - 1).left, menu->entryRect(1, 0).left) << "one column only";
    for (int i = 0; i < sounds.count(); ++i) {
        const CRect r = menu->entryRect(1, i);
        EXPECT_EQ(r.intersect(box), r) << i;
        // Compares each entry with all earlier ones, so every pair is checked once.
        for (int j = 0; j < i; ++j) EXPECT_TRUE(r.intersect(menu->entryRect(1, j)).empty()) << i << " and " << j;
        // Starting at -1 means the checks below pass only if entryAt filled in both values.
        int level = -1, index = -1;
        ASSERT_TRUE(menu->entryAt(centre(r), level, index)) << i;
        EXPECT_EQ(level, 1);
        EXPECT_EQ(index, i);
    }
    frame.onMouseMoved({centre(menu->entryRect(1, sounds.count() - 1)), 0});
    EXPECT_FALSE(allOf(frame.buffer(), menu->entryRect(1, sounds.count() - 1), kGrey));
    // Taken before the press, since the release needs the same point after the menu may have
    // closed.
    const CPoint last = centre(menu->entryRect(1, sounds.count() - 1));
    frame.onMouseDown({last, kLButton});
    frame.onMouseUp({last, 0});
    EXPECT_FALSE(frame.hasPopup());
    EXPECT_EQ(chosen, std::vector<std::string>{"Sound 30"});

    // The same at the first level.
    auto tall = std::make_unique<CMenu>();
    fill(*tall, 30);
    // The first popup is gone by now, so the same frame can show a second menu, this time with the
    // long list at level 0.
    menu = showMenu(frame, std::move(tall), {300, 20});
    EXPECT_EQ(menu->box(0).intersect(frame.getViewSize()), menu->box(0));
    EXPECT_EQ(menu->entryRect(0, 0).top, menu->box(0).top + 1);
}

}  // namespace
}  // namespace gui::test
