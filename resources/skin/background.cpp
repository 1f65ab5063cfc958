/*
 * Paints the editor's background in layers on one surface, where later calls paint over earlier
 * ones, so their order matters: faces go over the body and panels, and labels over the faces.
 */
#include "resources/skin/background.h"

#include "resources/skin/controls.h"
#include "resources/skin/knobs.h"
#include "resources/skin/labels.h"
#include "resources/skin/panels.h"
#include "resources/skin/sliders.h"

namespace skin {

Surface drawBackground(Scale scale) {
    Surface p(kWindowWidth, kWindowHeight, gui::kBlackCColor, scale);
    paintBody(p);
    paintRowPanels(p);
    paintKeyboardArea(p);
    paintScreens(p);
    paintPaths(p);
    paintFields(p);
    // Knob and slider faces come from the same descriptors the editor places the controls by.
    for (const Control& c : visibleControls()) {
        // Visible controls of other kinds get no face in this bitmap.
        switch (c.desc.kind) {
            case velmora::kLargeKnob:
            case velmora::kSmallKnob: paintKnob(p, c); break;
            case velmora::kTallSlider:
            case velmora::kShortSlider:
            case velmora::kHorizontalSlider: paintSlider(p, c); break;
            default: break;
        }
    }
    paintTitles(p);
    paintControlLabels(p);
    return p;
}

}  // namespace skin
