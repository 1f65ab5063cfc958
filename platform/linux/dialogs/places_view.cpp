/*
 * Draws the model's places as a column of rows that does not scroll, and reports the index of a
 * pressed one. Both draw and mouse take their geometry from rowRect, so a place that does not fit
 * is neither shown nor pressable. The view changes nothing in the model itself; the owner acts on
 * the index given to pressed_.
 */
#include "platform/linux/dialogs/places_view.h"

#include "platform/linux/dialogs/dialog_views.h"
#include "platform/linux/dialogs/file_list_view.h"

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

// Taken from the file list so that rows and marks have the same measures in both views.
constexpr int kRowHeight = FileListView::kRowHeight;
constexpr int kTextLeft = 26;  // after the mark, as in the file list

}  // namespace

// The model is held by reference and must outlive the view.
PlacesView::PlacesView(const gui::CRect& size, const FileChooserModel& model, std::function<void(int)> pressed)
    : CView(size), model_(model), pressed_(std::move(pressed)) {}

gui::CRect PlacesView::rowRect(int index) const {
    const gui::CRect& r = getViewSize();
    const int top = r.top + 1 + index * kRowHeight;
    // A row that would cross the bottom frame line counts as absent. In a view 100 pixels high,
    // row 4 ends at 91 and fits, while row 5 would end at 109 and gives an empty rectangle.
    if (index < 0 || index >= int(model_.places().size()) || top + kRowHeight > r.bottom - 1) return {};
    return {r.left + 1, top, r.right - 1, top + kRowHeight};
}

void PlacesView::draw(gui::CDrawContext& context) {
    const gui::CRect& r = getViewSize();
    context.setFillColor(kFieldAlternate);
    context.fillRect(r);
    context.setFrameColor(kFieldFrame);
    context.drawRect(r);
    const gui::CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    const int current = model_.currentPlace();
    for (int i = 0; i < int(model_.places().size()); ++i) {
        const gui::CRect row = rowRect(i);
        // Rows run downwards, so after the first one that does not fit no later one can.
        if (row.empty()) break;
        const bool here = i == current;
        // A line sets the recent folders apart from the fixed places.
        if (model_.places()[size_t(i)].recent && (i == 0 || !model_.places()[size_t(i) - 1].recent)) {
            context.setFillColor(kFieldMuted);
            context.fillRect({row.left + 6, row.top, row.right - 6, row.top + 1});
        }
        // The fill covers the whole row, so it has to come before the folder mark and the label.
        if (here) {
            context.setFillColor(kField);
            context.fillRect(row);
            context.setFillColor(kLitBottom);
            context.fillRect({row.left, row.top, row.left + 3, row.bottom});
        }
        drawFolderMark(context, row.left + 6, row.top + (kRowHeight - 12) / 2, kFolderMarkColour);
        context.setFont(kTextFont, 0, here ? gui::kBoldFace : gui::kPlainFace);
        context.setFontColor(kFieldText);
        context.drawString(model_.places()[size_t(i)].label.c_str(),
                           {row.left + kTextLeft, row.top, row.right - 4, row.bottom}, false, gui::TextAlign::Left);
    }
    context.setClipRect(clip);
}

void PlacesView::mouse(gui::CDrawContext&, const gui::MouseEvent& event) {
    if (!(event.buttons & gui::kLButton)) return;
    for (int i = 0; i < int(model_.places().size()); ++i) {
        const gui::CRect row = rowRect(i);
        if (!row.empty() && row.contains(event.where)) {
            // The loop ends right after the callback, so it does not matter here if the callback
            // changes the list of places.
            if (pressed_) pressed_(i);
            return;
        }
    }
}

}  // namespace velmora::linux_platform
