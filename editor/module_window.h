// A drawing surface for the module that owns its parameter: it shows the background under it,
// lets the module draw on top in the row's colour, and hands mouse drags to the editor's idle.
#pragma once

#include "editor/toolkit/kick_button.h"

namespace velmora {

class SynthEditor;

class ModuleWindow : public gui::CKickButton {
public:
    ModuleWindow(const gui::CRect& size, SynthEditor& editor, int tag, gui::BitmapRef background);

    void draw(gui::CDrawContext& context) override;
    // Any button starts a drag that the editor's idle carries out; the value stays.
    void mouse(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseMoved(gui::CDrawContext&, const gui::MouseEvent&) override {}
    void mouseUp(gui::CDrawContext&, const gui::MouseEvent&) override {}

private:
    SynthEditor& editor_;
};

// The colour a row's drawings use: dark red, green and blue for rows 0 to 2, black otherwise.
gui::CColor rowColour(int row);

}  // namespace velmora
