/*
 * Shows a menu's entries as rows and passes the picked index back to the menu. Size and position
 * are computed once, in the constructor, while row positions are worked out from the menu's font
 * and entry count each time they are needed. Drawing and hit testing share entryRect(), so the
 * highlighted row is the one a press picks.
 */
#include "editor/toolkit/popup_list.h"

#include <algorithm>

#include "editor/toolkit/frame.h"
#include "editor/toolkit/option_menu.h"

namespace gui {

namespace {
constexpr int kBorder = 1;     // the frame line around the list
constexpr int kTextInset = 3;  // from the row's left edge to the text
}  // namespace

int CPopupList::rowHeight(const COptionMenu& menu) {
    // At least one pixel, so that rows never collapse to nothing.
    return std::max(1, fontAscent(menu.font()) + fontDescent(menu.font()));
}

CRect CPopupList::placement(const COptionMenu& menu, const CRect& area) {
    const CRect& field = menu.getViewSize();
    int width = field.width();
    for (int i = 0; i < menu.getNbEntries(); ++i)
        width = std::max(width, textWidth(menu.getEntry(i), menu.font()) + 2 * kTextInset + 2 * kBorder);
    // Four rows of 20 pixels make a height of 82 with both border lines.
    const int height = menu.getNbEntries() * rowHeight(menu) + 2 * kBorder;
    int left = field.left, top = field.bottom;
    // Shifted back inside the area; the top-left corner wins when the list is larger.
    left = std::max(std::min(left, area.right - width), area.left);
    // With height 82, a field bottom of 150 and an area from 0 to 200, top becomes 118. In an area
    // only 60 high the min gives -22, and the max brings it back to 0.
    top = std::max(std::min(top, area.bottom - height), area.top);
    return {left, top, left + width, top + height};
}

CPopupList::CPopupList(COptionMenu& menu, const CRect& area) : CView(placement(menu, area)), menu_(menu) {}

CRect CPopupList::entryRect(int index) const {
    const CRect& r = getViewSize();
    const int row = rowHeight(menu_);
    // Row 2 of 20-pixel rows in a list at top 100 starts at 141.
    const int top = r.top + kBorder + index * row;
    return {r.left + kBorder, top, r.right - kBorder, top + row};
}

int CPopupList::entryAt(CPoint where) const {
    for (int i = 0; i < menu_.getNbEntries(); ++i)
        if (entryRect(i).contains(where)) return i;
    // The border line belongs to no row, so a press on it counts as a press beside the entries.
    return -1;
}

// Once the pointer leaves the rows, hover_ is -1 again and the mark returns to the menu's current
// entry.
int CPopupList::highlighted() const { return hover_ >= 0 ? hover_ : menu_.getCurrent(); }

void CPopupList::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    const COptionMenu::ListColors colors = menu_.listColors();
    context.setFillColor(colors.back);
    context.fillRect(r);
    context.setFrameColor(menu_.frameColor());
    context.drawRect(r);
    const FontSpec& font = menu_.font();
    context.setFont(font.id, font.size, font.style);
    const int marked = highlighted();
    for (int i = 0; i < menu_.getNbEntries(); ++i) {
        // Rows lie inside the border, so filling the marked one does not paint over the frame
        // line.
        const CRect row = entryRect(i);
        if (i == marked) {
            context.setFillColor(colors.markedBack);
            context.fillRect(row);
            context.setFontColor(colors.markedText);
        } else {
            context.setFontColor(colors.text);
        }
        context.drawString(menu_.getEntry(i), {row.left + kTextInset, row.top, row.right, row.bottom}, false,
                           TextAlign::Left);
    }
}

void CPopupList::mouse(CDrawContext& context, const MouseEvent& event) {
    // Closing the list deletes this view: take what is needed first and touch nothing after.
    CFrame* frame = getFrame();
    COptionMenu* menu = &menu_;
    const int index = entryAt(event.where);
    if (!frame) return;
    const bool menuThere = frame->contains(menu);
    frame->closePopup();
    // Chosen after the close, so the listener is notified when the list is already gone.
    if (index >= 0 && menuThere) menu->choose(context, index);
}

void CPopupList::mouseMoved(CDrawContext&, const MouseEvent& event) {
    const int index = entryAt(event.where);
    // Moves within one row cause no redraw.
    if (index == hover_) return;
    hover_ = index;
    if (CFrame* frame = getFrame())
        frame->draw(this);
    else
        setDirty();
}

}  // namespace gui
