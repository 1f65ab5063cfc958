#include "editor/toolkit/popup_menu.h"

#include <algorithm>

#include "editor/toolkit/frame.h"

namespace gui {

namespace {

constexpr int kBorder = 1;
constexpr int kMarkWidth = 16;   // the column of check and radio marks
constexpr int kArrowWidth = 14;  // the column of a submenu's arrow
constexpr int kTextRight = 8;    // from the text's end to the arrow column
constexpr int kRowPad = 4;       // added to the font's height
constexpr int kSeparatorHeight = 7;

constexpr CColor kBack{40, 41, 46, 0};
constexpr CColor kLine{13, 13, 15, 0};
constexpr CColor kText{222, 220, 212, 0};
constexpr CColor kDimText{118, 118, 124, 0};
constexpr CColor kMarkedBack{74, 104, 150, 0};
constexpr CColor kMarkedText{250, 248, 244, 0};
constexpr CColor kSeparator{72, 73, 79, 0};

bool chooseable(const CMenu::Entry& e) { return !e.separator && e.enabled; }

// Where an entry sits when the rows run on into a new column wherever the next row would pass
// `limit`: its column and its top within the column. Every column holds at least one row.
struct RowPlace {
    int column = 0;
    int top = 0;
};

// The place of entry `index` (menu.count() for the place after the last row), and through
// `tallest` the height of the tallest column up to it.
template <class RowHeight>
RowPlace rowPlace(const CMenu& menu, int index, int limit, RowHeight rowHeight, int* tallest = nullptr) {
    RowPlace at;
    for (int i = 0; i < index; ++i) {
        const int h = rowHeight(menu.entry(i));
        if (at.top > 0 && at.top + h > limit) at = {at.column + 1, 0};
        at.top += h;
        if (tallest) *tallest = std::max(*tallest, at.top);
    }
    if (index < menu.count() && at.top > 0 && at.top + rowHeight(menu.entry(index)) > limit) at = {at.column + 1, 0};
    return at;
}

}  // namespace

CPopupMenu::CPopupMenu(std::unique_ptr<CMenu> menu, CPoint where, const CRect& area)
    : CView({}), menu_(std::move(menu)), area_(area) {
    levels_[0].menu = menu_.get();
    placeBox(levels_[0], *menu_, where.x, where.y, where.x);
    depth_ = 1;
    setViewSize(levels_[0].box);
}

int CPopupMenu::rowHeight(const CMenu::Entry& entry) const {
    return entry.separator ? kSeparatorHeight : fontAscent(font_) + fontDescent(font_) + kRowPad;
}

int CPopupMenu::columnLimit() const { return area_.bottom - area_.top - 2 * kBorder; }

void CPopupMenu::placeBox(Level& level, const CMenu& menu, int x, int y, int besideLeft) const {
    int columnWidth = 60;
    for (int i = 0; i < menu.count(); ++i)
        if (!menu.entry(i).separator) columnWidth = std::max(columnWidth, textWidth(menu.entry(i).title.c_str(), font_));
    columnWidth += kMarkWidth + kTextRight + kArrowWidth;
    int tallest = 0;
    const auto height = [this](const CMenu::Entry& e) { return rowHeight(e); };
    const RowPlace end = rowPlace(menu, menu.count(), columnLimit(), height, &tallest);
    const int columns = end.column + 1;
    const int width = columns * columnWidth + 2 * kBorder;
    const int boxHeight = tallest + 2 * kBorder;
    int left = x;
    if (left + width > area_.right) left = besideLeft - width;
    left = std::max(std::min(left, area_.right - width), area_.left);
    const int top = std::max(std::min(y, area_.bottom - boxHeight), area_.top);
    level.box = {left, top, left + width, top + boxHeight};
    level.columnWidth = columnWidth;
}

CRect CPopupMenu::entryRect(int level, int index) const {
    const Level& l = levels_[level];
    const auto height = [this](const CMenu::Entry& e) { return rowHeight(e); };
    const RowPlace at = rowPlace(*l.menu, index, columnLimit(), height);
    const int left = l.box.left + kBorder + at.column * l.columnWidth;
    const int top = l.box.top + kBorder + at.top;
    return {left, top, left + l.columnWidth, top + rowHeight(l.menu->entry(index))};
}

bool CPopupMenu::entryAt(CPoint where, int& level, int& index) const {
    // The deepest box first: a submenu may lie over its parent.
    for (int lv = depth_ - 1; lv >= 0; --lv) {
        if (!levels_[lv].box.contains(where)) continue;
        for (int i = 0; i < levels_[lv].menu->count(); ++i) {
            if (entryRect(lv, i).contains(where)) {
                level = lv;
                index = i;
                return true;
            }
        }
        return false;
    }
    return false;
}

bool CPopupMenu::hitTest(CPoint where) const {
    for (int lv = 0; lv < depth_; ++lv)
        if (levels_[lv].box.contains(where)) return true;
    return false;
}

// The view covers every open box; what a closed box covered is drawn again beneath.
void CPopupMenu::changed(const CRect& before) {
    CRect all;
    for (int lv = 0; lv < depth_; ++lv) all = all.unite(levels_[lv].box);
    setViewSize(all);
    if (CFrame* frame = getFrame())
        frame->redraw(before.unite(all));
    else
        setDirty();
}

void CPopupMenu::setDepth(int depth) {
    for (int lv = depth; lv < depth_; ++lv) levels_[lv] = {};
    depth_ = depth;
}

void CPopupMenu::openSubmenu(int level, int index) {
    const CMenu::Entry& e = levels_[level].menu->entry(index);
    if (!e.submenu || !e.enabled || level + 1 >= kMaxLevels) return;
    const CRect row = entryRect(level, index);
    Level& next = levels_[level + 1];
    next.menu = e.submenu.get();
    placeBox(next, *e.submenu, levels_[level].box.right - kBorder, row.top - kBorder, levels_[level].box.left + kBorder);
    next.hover = -1;
    depth_ = level + 2;
}

void CPopupMenu::draw(CDrawContext& context) {
    context.setFont(font_.id, font_.size, font_.style);
    for (int lv = 0; lv < depth_; ++lv) {
        const Level& l = levels_[lv];
        context.setFillColor(kBack);
        context.fillRect(l.box);
        context.setFrameColor(kLine);
        context.drawRect(l.box);
        for (int i = 0; i < l.menu->count(); ++i) {
            const CMenu::Entry& e = l.menu->entry(i);
            const CRect row = entryRect(lv, i);
            if (e.separator) {
                context.setFillColor(kSeparator);
                const int y = (row.top + row.bottom) / 2;
                context.fillRect({row.left + 4, y, row.right - 4, y + 1});
                continue;
            }
            // The entry under the pointer, or the one whose submenu is open.
            const bool open = lv + 1 < depth_ && levels_[lv + 1].menu == e.submenu.get();
            const bool lit = e.enabled && (l.hover == i || open);
            if (lit) {
                context.setFillColor(kMarkedBack);
                context.fillRect(row);
            }
            const CColor ink = !e.enabled ? kDimText : lit ? kMarkedText : kText;
            context.setFontColor(ink);
            context.setFillColor(ink);
            context.setFrameColor(ink);
            const int cy = (row.top + row.bottom) / 2;
            if (e.marked && e.mark == CMenu::Mark::Radio) {
                context.fillEllipse({row.left + 5, cy - 3, row.left + 11, cy + 3});
            } else if (e.marked && e.mark == CMenu::Mark::Check) {
                // A tick: down to the lower point, then up to the right, two pixels thick.
                for (int t = 0; t < 2; ++t) {
                    context.moveTo({row.left + 4, cy - 1 + t});
                    context.lineTo({row.left + 7, cy + 2 + t});
                    context.lineTo({row.left + 12, cy - 4 + t});
                }
            }
            context.drawString(e.title.c_str(), {row.left + kMarkWidth, row.top, row.right - kArrowWidth, row.bottom},
                               false, TextAlign::Left);
            if (e.submenu) {
                // A small triangle pointing right.
                const int x = row.right - kArrowWidth + 4;
                for (int d = 0; d <= 3; ++d) context.fillRect({x + d, cy - 3 + d, x + d + 1, cy + 4 - d});
            }
        }
    }
}

void CPopupMenu::mouseMoved(CDrawContext&, const MouseEvent& event) {
    int level = -1, index = -1;
    const CRect before = getViewSize();
    if (!entryAt(event.where, level, index)) {
        // Off every row: the open submenus stay, the highlight of the deepest box goes.
        if (depth_ > 0 && levels_[depth_ - 1].hover >= 0 && !hitTest(event.where)) {
            levels_[depth_ - 1].hover = -1;
            changed(before);
        }
        return;
    }
    if (levels_[level].hover == index && (level + 1 == depth_ || levels_[level + 1].menu ==
                                                                    levels_[level].menu->entry(index).submenu.get()))
        return;
    setDepth(level + 1);
    levels_[level].hover = index;
    openSubmenu(level, index);
    changed(before);
}

void CPopupMenu::mouse(CDrawContext&, const MouseEvent& event) {
    CFrame* frame = getFrame();
    int level = -1, index = -1;
    if (!entryAt(event.where, level, index)) {
        if (hitTest(event.where)) return;  // a box's border
        if (frame) frame->closePopup();
        return;
    }
    CMenu::Entry& e = const_cast<CMenu&>(*levels_[level].menu).entry(index);
    if (!chooseable(e)) return;
    if (e.submenu) {
        const CRect before = getViewSize();
        setDepth(level + 1);
        levels_[level].hover = index;
        openSubmenu(level, index);
        changed(before);
        return;
    }
    // Closing deletes this view and the menu: keep the action, then touch nothing of this.
    std::function<void()> action = std::move(e.action);
    if (frame) frame->closePopup();
    if (action) action();
}

CPopupMenu* showMenu(CFrame& frame, std::unique_ptr<CMenu> menu, CPoint where) {
    if (!menu) return nullptr;
    auto popup = std::make_unique<CPopupMenu>(std::move(menu), where, frame.getViewSize());
    CPopupMenu* shown = popup.get();
    frame.showPopup(std::move(popup));
    return shown;
}

}  // namespace gui
