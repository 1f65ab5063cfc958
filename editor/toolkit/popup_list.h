// The list of an option menu's entries that the menu shows in its frame (CFrame::showPopup)
// when clicked: one entry per row in the menu's font and colours, the current entry (or the
// one under the pointer) highlighted. A press on an entry closes the list and makes that entry
// the menu's current one (COptionMenu::choose); a press anywhere else closes it unchanged.
#pragma once

#include "editor/toolkit/view.h"

namespace gui {

class COptionMenu;

class CPopupList : public CView {
public:
    // Placed by placement(): below the menu's field, within area (the frame).
    CPopupList(COptionMenu& menu, const CRect& area);

    // The list's rectangle: its top-left corner at the field's bottom-left corner, as wide as
    // the field or the widest entry needs, one row per entry; moved left and up as far as needed
    // to lie inside area (to its top-left corner at most, when it is larger than area).
    static CRect placement(const COptionMenu& menu, const CRect& area);
    // Pixels of one row for the menu's font.
    static int rowHeight(const COptionMenu& menu);

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;
    void mouseMoved(CDrawContext& context, const MouseEvent& event) override;

    COptionMenu& menu() const { return menu_; }
    // The entry whose row holds the point, or -1.
    int entryAt(CPoint where) const;
    // The row of an entry, in frame pixels.
    CRect entryRect(int index) const;
    // The entry drawn highlighted: the one under the pointer, else the menu's current one.
    int highlighted() const;

private:
    COptionMenu& menu_;
    int hover_ = -1;
};

}  // namespace gui
