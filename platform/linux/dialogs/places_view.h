// The file chooser's places: one row per place of the model (home, Desktop, Music, the
// sample's folder, then below a line the recent folders), the one that is the current folder
// marked. A press on a row goes there.
#pragma once

#include <functional>

#include "editor/toolkit/frame.h"
#include "platform/linux/dialogs/file_chooser_model.h"

namespace velmora::linux_platform {

class PlacesView final : public gui::CView {
public:
    // pressed hears of each primary press on a row, with the place's index.
    PlacesView(const gui::CRect& size, const FileChooserModel& model, std::function<void(int)> pressed);

    void draw(gui::CDrawContext& context) override;
    void mouse(gui::CDrawContext& context, const gui::MouseEvent& event) override;

    // The place's row in frame pixels; empty when there is no such place or it does not fit.
    gui::CRect rowRect(int index) const;

private:
    const FileChooserModel& model_;
    std::function<void(int)> pressed_;
};

}  // namespace velmora::linux_platform
