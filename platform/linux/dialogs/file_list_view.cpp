/*
 * Draws the model's entries as rows of fixed height beside a scroll bar of its own and turns
 * presses on them into entry indices. The view keeps no copy of the list: count, names and
 * selection are read from the model when needed, so after the list changes first_ can point past
 * its end until scrollTo or reveal clamps it. Wheel, paging, thumb drag and reveal all go through
 * scrollTo, which alone changes first_. A thumb drag spans three events: mouse stores the grip in
 * grab_, mouseMoved turns the pointer into a row, and mouseUp ends it.
 */
#include "platform/linux/dialogs/file_list_view.h"

#include <algorithm>

#include "platform/linux/dialogs/dialog_views.h"

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

constexpr int kBarWidth = 14;
// Without this floor a long list would shrink the thumb to almost nothing: 1000 entries, 10 shown,
// on a track of 180 pixels would give 1 pixel.
constexpr int kMinThumb = 20;
constexpr int kWheelRows = 3;
constexpr int kTextLeft = 26;  // after the mark


// A small page with a folded corner.
void drawFileMark(gui::CDrawContext& context, int x, int y, gui::CColor color) {
    context.setFrameColor(color);
    context.moveTo({x + 1, y});
    context.lineTo({x + 8, y});
    context.lineTo({x + 11, y + 3});
    context.lineTo({x + 11, y + 12});
    context.lineTo({x + 1, y + 12});
    context.lineTo({x + 1, y});
    context.moveTo({x + 4, y + 8});
    context.lineTo({x + 5, y + 5});
    context.lineTo({x + 6, y + 9});
    context.lineTo({x + 7, y + 6});
    context.lineTo({x + 8, y + 8});
}

}  // namespace

// The model is held by reference and must outlive the view.
FileListView::FileListView(const gui::CRect& size, const FileChooserModel& model, std::function<void(int)> pressed)
    : CView(size), model_(model), pressed_(std::move(pressed)) {}

gui::CRect FileListView::rows() const {
    const gui::CRect& r = getViewSize();
    return {r.left + 1, r.top + 1, r.right - 1 - kBarWidth, r.bottom - 1};
}

gui::CRect FileListView::bar() const {
    const gui::CRect& r = getViewSize();
    return {r.right - 1 - kBarWidth, r.top + 1, r.right - 1, r.bottom - 1};
}

// Whole rows only: an area 100 pixels high shows 5 rows of 18 and leaves 10 pixels empty. At least
// 1, so that paging and scrolling still move in a very low view.
int FileListView::visibleRows() const { return std::max(1, rows().height() / kRowHeight); }

int FileListView::maxFirst() const { return std::max(0, int(model_.entries().size()) - visibleRows()); }

// The height is the shown share of the list, the top the share of first_ in maxFirst. With a track
// of 180 pixels, 40 entries and 10 rows shown, the height is 45, and first_ = 10 of at most 30
// puts the top 135 * 10 / 30 = 45 pixels down. mouseMoved does the reverse, so change both
// together.
gui::CRect FileListView::thumb() const {
    const gui::CRect track = bar();
    const int count = int(model_.entries().size());
    const int shown = visibleRows();
    if (count <= shown) return track;
    const int height = std::max(kMinThumb, track.height() * shown / count);
    const int top = track.top + (track.height() - height) * first_ / std::max(1, maxFirst());
    return {track.left, top, track.right, top + height};
}

void FileListView::scrollTo(int first) {
    first = std::clamp(first, 0, maxFirst());
    if (first == first_) return;
    first_ = first;
    setDirty();
}

void FileListView::reveal(int index) {
    if (index < 0) {
        scrollTo(first_);  // back within the list after it changed
        return;
    }
    // An entry above the view becomes the first row, one below it the last. With 10 rows shown
    // from 0, entry 12 scrolls to 3, which shows 3 to 12.
    if (index < first_)
        scrollTo(index);
    else if (index >= first_ + visibleRows())
        scrollTo(index - visibleRows() + 1);
    else
        scrollTo(first_);
}

gui::CRect FileListView::rowRect(int index) const {
    if (index < first_ || index >= first_ + visibleRows() || index >= int(model_.entries().size())) return {};
    const gui::CRect area = rows();
    const int top = area.top + (index - first_) * kRowHeight;
    return {area.left, top, area.right, top + kRowHeight};
}

int FileListView::rowAt(gui::CPoint where) const {
    const gui::CRect area = rows();
    if (!area.contains(where)) return -1;
    const int index = first_ + (where.y - area.top) / kRowHeight;
    // The strip below the last whole row belongs to no entry. In an area 100 pixels high, offset
    // 95 gives row 5, but only rows 0 to 4 are drawn, so the press must not reach the hidden
    // entry.
    return index < int(model_.entries().size()) && (where.y - area.top) / kRowHeight < visibleRows() ? index : -1;
}

void FileListView::draw(gui::CDrawContext& context) {
    const gui::CRect& r = getViewSize();
    context.setFillColor(kField);
    context.fillRect(r);
    context.setFrameColor(kFieldFrame);
    context.drawRect(r);

    const gui::CRect area = rows();
    const gui::CRect clip = context.getClipRect();
    // Keeps the rows off the frame and the bar. The caller's clip is put back before the bar is
    // drawn, because the bar lies outside this area.
    context.setClipRect(clip.intersect(area));
    context.setFont(kTextFont);
    const auto& entries = model_.entries();
    for (int i = first_; i < int(entries.size()) && i < first_ + visibleRows(); ++i) {
        const gui::CRect row = rowRect(i);
        const bool lit = i == model_.selected();
        if (lit) fillGradient(context, row, kLitTop, kLitBottom);
        // The marks are 12 pixels high, so this centres them: 3 pixels below the top of an 18
        // pixel row.
        const int markTop = row.top + (kRowHeight - 12) / 2;
        if (entries[size_t(i)].folder)
            drawFolderMark(context, row.left + 6, markTop, lit ? kLitText : kFolderMarkColour);
        else
            drawFileMark(context, row.left + 7, markTop, lit ? kLitText : kFieldMuted);
        context.setFontColor(lit ? kLitText : kFieldText);
        context.drawString(entries[size_t(i)].name.c_str(), {row.left + kTextLeft, row.top, row.right - 4, row.bottom},
                           false, gui::TextAlign::Left);
    }
    context.setClipRect(clip);

    const gui::CRect track = bar();
    context.setFillColor(kFieldAlternate);
    context.fillRect(track);
    context.setFrameColor(kFieldMuted);
    context.moveTo({track.left, track.top});
    context.lineTo({track.left, track.bottom});
    if (int(entries.size()) > visibleRows()) {
        const gui::CRect t = thumb();
        fillGradient(context, {t.left + 2, t.top + 1, t.right - 1, t.bottom - 1}, kButtonTop, kButtonBottom);
    }
}

void FileListView::mouse(gui::CDrawContext&, const gui::MouseEvent& event) {
    if (!(event.buttons & gui::kLButton)) return;
    if (bar().contains(event.where)) {
        const gui::CRect t = thumb();
        // When everything fits, no thumb is drawn and thumb() is the whole track, so a press must
        // not start a drag.
        if (int(model_.entries().size()) <= visibleRows()) return;
        // Inside the thumb the offset is 0 or more, which sets it apart from the -1 of no drag.
        // Beside it the list pages by one row less than it shows, so with 10 rows it moves 9 and
        // one row stays in view for orientation.
        if (t.contains(event.where))
            grab_ = event.where.y - t.top;
        else
            scrollTo(first_ + (event.where.y < t.top ? -1 : 1) * std::max(1, visibleRows() - 1));
        return;
    }
    const int index = rowAt(event.where);
    if (index >= 0 && pressed_) pressed_(index);
}

void FileListView::mouseMoved(gui::CDrawContext&, const gui::MouseEvent& event) {
    if (grab_ < 0) return;
    const gui::CRect track = bar();
    const int travel = track.height() - thumb().height();
    // A thumb as high as its track cannot move, and the division below needs a travel above 0.
    if (travel <= 0) return;
    const int top = std::clamp(event.where.y - grab_ - track.top, 0, travel);
    // Adding half the travel rounds to the nearest row. With a travel of 135 and maxFirst of 30, a
    // top of 45 gives 1417 / 135 = 10, the row thumb() draws there.
    scrollTo((top * maxFirst() + travel / 2) / travel);
}

void FileListView::mouseUp(gui::CDrawContext&, const gui::MouseEvent&) { grab_ = -1; }

bool FileListView::onWheel(gui::CDrawContext&, const gui::MouseEvent&, int notches) {
    // Positive notches go towards the start of the list; scrollTo stops at both ends.
    scrollTo(first_ - notches * kWheelRows);
    return true;
}

}  // namespace velmora::linux_platform
