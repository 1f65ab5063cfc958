#include "editor/synth_editor.h"

#include "core/synth_effect.h"
#include "core/value_math.h"

namespace velmora {

namespace {
constexpr int kFieldBits = 5;
constexpr int32_t kFieldMask = (1 << kFieldBits) - 1;
}  // namespace

SynthEditor::SynthEditor(SynthEffect* synth) : vst::AEffEditor(synth), synth_(synth) {}

SynthEditor::~SynthEditor() { close(); }

bool SynthEditor::getRect(vst::ERect** rect) {
    if (!rect) return false;
    *rect = &rect_;
    return true;
}

bool SynthEditor::open(void* parentWindow) {
    vst::AEffEditor::open(parentWindow);
    // Every control shows its value and every module runs its change handling once.
    for (int index = 0; index < kNumParams; ++index) setParameter(index, synth_->getParameter(index));
    return true;
}

void SynthEditor::close() {
    for (ParameterView*& view : controls_) {
        delete view;
        view = nullptr;
    }
    vst::AEffEditor::close();
}

ParameterView* SynthEditor::control(int index) const {
    return (index >= 0 && index < kNumParams) ? controls_[index] : nullptr;
}

void SynthEditor::setControl(int index, ParameterView* view) {
    if (index < 0 || index >= kNumParams) {
        delete view;
        return;
    }
    delete controls_[index];
    controls_[index] = view;
}

// Module changes run whether the window is open or not, option menus included, and a result
// asking for a routing rebuild always gets one: the sound never depends on the window.
void SynthEditor::setParameter(int index, float value) {
    if (index < 0 || index >= kNumParams) return;
    const float stored = synth_->getParameter(index);
    const ParamLocation loc = locateParam(index);
    ParamModule* module = synth_->moduleFor(loc);
    if (!module) return;
    ParameterView* view = isOpen() ? controls_[index] : nullptr;

    if (module->desc(loc.local).kind == kOptionMenu) {
        if (view) view->setEntry(truncToInt(value));
        module->onChange(loc.local);
        postUpdate();
        return;
    }

    int32_t result = module->onChange(loc.local);
    if (result > 0 && (result & kRebuildRouting)) {
        synth_->rebuildRouting();
        result &= ~kRebuildRouting;
    }
    if (!view) {
        postUpdate();
        return;
    }
    const int moduleFirst = index - loc.local;
    while (result > 0) {
        int field = result & kFieldMask;
        if (field > 0)
            if (ParameterView* other = control(moduleFirst + field - 1)) other->redraw();
        result >>= kFieldBits;
    }
    view->setValue(stored);
    postUpdate();
}

}  // namespace velmora
