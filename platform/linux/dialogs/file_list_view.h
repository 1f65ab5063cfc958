// The file chooser's list: one row per entry of the model (a folder mark for folders), the
// selection lit in the accent colour, a scroll bar at the right (drag the thumb, press the
// track to page) and the wheel scrolling three rows a notch.
#pragma once

#include <functional>

#include "editor/toolkit/frame.h"
#include "platform/linux/dialogs/file_chooser_model.h"

namespace velmora::linux_platform {

class FileListView final : public gui::CView {
public:
    // pressed hears of each primary press on a row, with the row's entry index.
    FileListView(const gui::CRect& size, const FileChooserModel& model, std::function<void(int)> pressed);

    void draw(gui::CDrawContext& context) override;
    void mouse(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseMoved(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseUp(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    bool onWheel(gui::CDrawContext& context, const gui::MouseEvent& event, int notches) override;

    static constexpr int kRowHeight = 18;
    int visibleRows() const;
    int firstRow() const { return first_; }
    // Scrolls (within the list) so that the row is the first one shown.
    void scrollTo(int first);
    // Scrolls as little as needed to show the entry.
    void reveal(int index);
    // The entry's row in frame pixels; empty when it is scrolled out of sight.
    gui::CRect rowRect(int index) const;
    // The entry under the point, or -1.
    int rowAt(gui::CPoint where) const;

private:
    gui::CRect rows() const;
    gui::CRect bar() const;
    gui::CRect thumb() const;
    int maxFirst() const;

    const FileChooserModel& model_;
    std::function<void(int)> pressed_;
    int first_ = 0;
    int grab_ = -1;  // while the thumb is dragged: the pointer's offset from its top
};

}  // namespace velmora::linux_platform
