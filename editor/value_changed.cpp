// What the editor does when the user works a control: the keyboard plays, edits snap to their
// steps, are echoed to the host as MIDI controllers and stored through the host's automation.
#include <cmath>

#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/plugin/synth_effect.h"
#include "core/base/value_math.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/option_menu.h"

namespace velmora {

namespace {

constexpr uint32_t kEditHoldMs = 1500;

// The nearest whole step of the display range (halves go down), as a value again. Computed
// in double with floor, so negative steps round like positive ones and a stored step maps
// back onto itself.
float snapToStep(float value, const ParamDesc& d) {
    const double range = double(d.maximum) - d.minimum;
    if (range == 0) return value;
    const double x = double(value) * range + d.minimum;
    double k = std::floor(x);
    if (x - k > 0.5) k += 1;
    return float((k - d.minimum) / range);
}

// The three buttons that choose how a row reaches into the row above.
bool isMixButton(int rowLocal) {
    return rowLocal == rowlocal::kSigMix || rowLocal == rowlocal::kRingMod || rowLocal == rowlocal::kFreqMod;
}

}  // namespace

void SynthEditor::valueChanged(gui::CDrawContext* context, gui::CControl* control) {
    if (!control || !frame_) return;
    const int tag = control->getTag();
    float v = control->getValue();
    float o = control->getOldValue();
    const int buttons = context ? context->getMouseButtons() : 0;

    if (tag >= 0 && tag < kKeyboardCount) {
        const int note = keyParamNote(tag);
        const int velocity = v != 0.0f ? 127 : 0;
        synth_->keyboardNote(note, velocity);
        synth_->sendNoteToHost(note, velocity);
        return;
    }
    const ParamDesc* found = synth_->descriptor(tag);
    if (!found) return;
    const ParamDesc& d = *found;

    synth_->infoHoldUntil = ticks() + kEditHoldMs;
    synth_->infoParam = tag;
    if (d.controller != 0) synth_->sendControllerToHost(d.controller, truncToInt(v * 127.0));
    if (d.curve == kCurveSteps) {
        v = snapToStep(v, d);
        o = snapToStep(o, d);
    }
    if (d.curve == kCurveCentred && v > 0.48f && v < 0.52f) v = 0.5f;
    if (d.kind == kOptionMenu) v = float(static_cast<gui::COptionMenu*>(control)->getCurrent());
    const bool acts = d.kind == kNoteMarker || d.kind == kOnOffButton ||
                      d.kind == kModuleWindow || d.kind == kOptionMenu || d.kind == kLoadButton;
    if (!acts && o == v) {
        control->setValue(v);  // back onto its step; the parameter keeps its value
        return;
    }
    const int rowLocal = locateParam(tag).rowLocal;
    if (isMixButton(rowLocal)) {
        // At most one way into the row above is on.
        const int first = tag - rowLocal;
        for (int local : {rowlocal::kSigMix, rowlocal::kRingMod, rowlocal::kFreqMod})
            synth_->setParameterAutomated(first + local, 0.0f);
    }
    // Only this edit sees the buttons that made it.
    synth_->editButtons.primary = (buttons & gui::kLButton) != 0;
    synth_->editButtons.secondary = (buttons & gui::kRButton) != 0;
    synth_->setParameterAutomated(tag, v);
    synth_->editButtons = {};
    if (!frame_) return;
    if (context) control->update(*context);
    if (gui::CControl* display = controls_[kInfoDisplayIndex]) {
        display->setValue(v);
        frame_->draw(display);
    }
}

}  // namespace velmora
