#include "editor/module_window.h"

#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"

namespace velmora {

namespace {
// A first idle after the click always counts as a move: no pointer is ever there.
constexpr int kNoPointerX = 9999;
}  // namespace

gui::CColor rowColour(int row) {
    switch (row) {
        case 0: return {111, 0, 0, 0};
        case 1: return {0, 111, 0, 0};
        case 2: return {0, 0, 111, 0};
        default: return gui::kBlackCColor;
    }
}

ModuleWindow::ModuleWindow(const gui::CRect& size, SynthEditor& editor, int tag, gui::BitmapRef background)
    : gui::CKickButton(size, &editor, tag, 0, std::move(background), {size.left, size.top}), editor_(editor) {}

void ModuleWindow::draw(gui::CDrawContext& context) {
    gui::CKickButton::draw(context);
    const ParamLocation loc = locateParam(getTag());
    ParamModule* module = editor_.synth().moduleFor(loc);
    if (!module) return;
    const gui::CColor colour = rowColour(module->row);
    context.setFrameColor(colour);
    context.setFontColor(colour);
    context.setFillColor(colour);
    // The module draws only inside the window, whatever clip the caller set.
    const gui::CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect(getViewSize()));
    module->draw(loc.local, &context);
    context.setClipRect(clip);
    drawn();
}

void ModuleWindow::mouse(gui::CDrawContext&, const gui::MouseEvent&) {
    editor_.dragIndex = getTag();
    editor_.lastX = kNoPointerX;
}

}  // namespace velmora
