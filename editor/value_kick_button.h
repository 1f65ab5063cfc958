// The sample load button (kind 14: a kick button whose two listener calls load or unload) and
// the value boxes (kind 15: a face with the parameter's whole number, dragged up and down).
#pragma once

#include "editor/toolkit/kick_button.h"

namespace velmora {

class SynthEditor;

class ValueKickButton : public gui::CKickButton {
public:
    ValueKickButton(const gui::CRect& size, SynthEditor& editor, int tag, int kind, gui::BitmapRef bitmap);

    void draw(gui::CDrawContext& context) override;
    void mouse(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseMoved(gui::CDrawContext&, const gui::MouseEvent&) override {}
    void mouseUp(gui::CDrawContext&, const gui::MouseEvent&) override {}

    // The number a value box shows for a value.
    int shownNumber(float value) const;

private:
    SynthEditor& editor_;
    int kind_;
};

}  // namespace velmora
