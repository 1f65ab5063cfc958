// A menu shown in the frame as its popup (CFrame::showPopup): one box per open level, the
// entries in rows with their marks, separators as thin lines, disabled entries dimmed and a
// submenu's entry with an arrow. Used with the mouse alone: resting on an entry that has a
// submenu opens it beside the entry's row, a press on an enabled entry closes the menu and runs
// the entry's action, a press outside every box closes the menu. Every box lies inside the
// area it was given (the frame), moved left or up as far as needed; a menu taller than the area
// runs on in further columns of the same width, top to bottom, left to right.
#pragma once

#include <memory>

#include "editor/toolkit/font.h"
#include "editor/toolkit/menu.h"
#include "editor/toolkit/view.h"

namespace gui {

class CPopupMenu : public CView {
public:
    static constexpr int kMaxLevels = 8;

    // The first box with its top-left corner at where (then moved inside area).
    CPopupMenu(std::unique_ptr<CMenu> menu, CPoint where, const CRect& area);

    void draw(CDrawContext& context) override;
    bool hitTest(CPoint where) const override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
    void mouseMoved(CDrawContext& context, const MouseEvent& event) override;

    // The open levels (1: the menu alone) and each one's box and rows, in frame pixels.
    int levels() const { return depth_; }
    const CRect& box(int level) const { return levels_[level].box; }
    CRect entryRect(int level, int index) const;
    const CMenu& menuAt(int level) const { return *levels_[level].menu; }
    // The level and entry under a point; false when the point lies in no row.
    bool entryAt(CPoint where, int& level, int& index) const;
    // The entry under the pointer at a level, or -1.
    int hovered(int level) const { return levels_[level].hover; }

private:
    struct Level {
        const CMenu* menu = nullptr;
        CRect box;
        int columnWidth = 0;
        int hover = -1;
    };

    // Places a menu's box with its top-left corner at (x, y); `besideLeft` is where it goes
    // when it does not fit right of x (a submenu: left of its parent's box).
    void placeBox(Level& level, const CMenu& menu, int x, int y, int besideLeft) const;
    // The tallest a column's rows may be: the area's height within the box's borders.
    int columnLimit() const;
    int rowHeight(const CMenu::Entry& entry) const;
    void setDepth(int depth);
    void openSubmenu(int level, int index);
    void changed(const CRect& before);

    std::unique_ptr<CMenu> menu_;
    CRect area_;
    FontSpec font_{4, 0, kPlainFace};
    Level levels_[kMaxLevels];
    int depth_ = 0;
};

// Shows the menu in the frame with its top-left corner at where (a click's place) and answers
// it; the frame owns it until it closes. A popup already shown closes first.
CPopupMenu* showMenu(class CFrame& frame, std::unique_ptr<CMenu> menu, CPoint where);

}  // namespace gui
