// What the editor does at each idle call of the host: window events, changes from other
// threads, the mouse modulation sources, value box and module window drags, the info display.
#include <algorithm>

#include "core/plugin/pending_messages.h"
#include "core/plugin/synth_effect.h"
#include "editor/editor_window.h"
#include "editor/param_info_text.h"
#include "editor/synth_editor.h"
#include "platform/services.h"

namespace velmora {

namespace {
constexpr uint32_t kDragHoldMs = 1500;
constexpr float kValueBoxStep = 0.005f;  // per pixel: 200 pixels cover the range
}  // namespace

void SynthEditor::idle() {
    if (!frame_) return;
    if (window_) window_->tick();
    if (!frame_) return;
    if (!(pendingZoom_ == zoom_)) applyZoom(pendingZoom_);
    if (!frame_) return;
    applyPending();
    showPendingMessages();
    showSettingsMessages();
    if (!frame_) return;
    const PointerNow pointer = readPointer();
    updateMouseSources(pointer);
    const bool primary = held(primaryButton, pointer.buttons);
    const bool secondary = held(secondaryButton, pointer.buttons);
    if (dragIndex != 0) {
        if (!primary && !secondary)
            endDrag();
        else
            dragStep(pointer, primary, secondary);
    } else if (!primary && !secondary) {
        updateInfoDisplay();
    }
    frame_->idle();
    if (window_) window_->present();
}

// The pointer now: polled from the window where there is one; headless, where the last
// pointer event left it.
SynthEditor::PointerNow SynthEditor::readPointer() {
    PointerNow p;
    p.where = frame_->getCurrentLocation();
    p.buttons = frame_->getCurrentButtons();
    if (!window_) return p;
    PointerState state;
    if (!window_->pointer(state)) return p;
    frame_->setCurrentLocation({state.x, state.y});  // valid outside the frame too
    p.where = frame_->getCurrentLocation();
    p.buttons = state.buttons;
    p.onScreen = true;
    p.screenX = state.screenX;
    p.screenY = state.screenY;
    return p;
}

// Buttons as the window reports them (kLButton, kRButton) for the virtual keys of the
// primary and secondary button.
bool SynthEditor::held(int virtualKey, int buttons) const {
    const int bit = virtualKey == kVkRButton ? gui::kRButton : gui::kLButton;
    return (buttons & bit) != 0;
}

// "mouse x" and "mouse y": the pointer's place on the screen, 0 to 1. A screen of unknown
// size leaves them where they are.
void SynthEditor::updateMouseSources(const PointerNow& pointer) {
    if (!pointer.onScreen || synth_->screenWidth <= 0 || synth_->screenHeight <= 0) return;
    synth_->engine().setMouseSources(double(pointer.screenX) / synth_->screenWidth,
                                     double(pointer.screenY) / synth_->screenHeight);
}

// Both buttons are up: the drag ends. The edited text stays a while; a value box tells the
// host its final value once (hosts keep their own copy of every parameter).
void SynthEditor::endDrag() {
    synth_->infoHoldUntil = ticks() + kDragHoldMs;
    const int index = dragIndex;
    dragIndex = 0;
    if (index < kRowFirst) synth_->setParameterAutomated(index, synth_->getParameter(index));
}

void SynthEditor::dragStep(const PointerNow& pointer, bool primary, bool secondary) {
    gui::CControl* c = control(dragIndex);
    const ParamLocation loc = locateParam(dragIndex);
    ParamModule* module = synth_->moduleFor(loc);
    if (!c || !module) return;
    const int x = pointer.where.x, y = pointer.where.y;
    float v = 0.0f;
    if (dragIndex < kRowFirst) {
        // A value box: up raises the value.
        if (y == lastY) return;
        v = std::clamp(c->getValue() + float(lastY - y) * kValueBoxStep, 0.0f, 1.0f);
        lastY = y;
    } else {
        // A module window: the pointer's x in frame pixels, for the module to read.
        if (x == lastX) return;
        lastX = x;
        v = float(x);
    }
    c->setValue(v);
    synth_->infoParam = dragIndex;
    module->values[loc.local] = v;
    synth_->editButtons.primary = dragIndex >= kRowFirst && primary;
    synth_->editButtons.secondary = dragIndex >= kRowFirst && secondary;
    setParameter(dragIndex, v);
    synth_->editButtons = {};
    showInfo();
}

// After the opening text's hold, the display describes the control under the pointer (none
// over the keyboard, the display itself or the views).
void SynthEditor::updateInfoDisplay() {
    // Compared as a difference, so the clock's wrap-around never freezes the display.
    if (int32_t(ticks() - synth_->infoHoldUntil) < 0) return;
    // What waits for a controller stays on the display until one comes.
    if (synth_->settings().learning() >= 0) return;
    int shown = kNumParams;
    if (gui::CView* view = frame_->getCurrentView()) {
        if (auto* c = dynamic_cast<gui::CControl*>(view)) {
            const ParamDesc* d = synth_->descriptor(c->getTag());
            if (c->getTag() >= kGlobalFirst && d && d->kind != kInfoDisplay && d->kind != kModuleWindow)
                shown = c->getTag();
        }
    }
    if (shown == synth_->infoParam) return;
    synth_->infoParam = shown;
    showInfo();
}

// Message boxes that other threads asked for, shown here where waiting for the user is safe.
void SynthEditor::showPendingMessages() {
    PendingMessages::Message m;
    while (synth_->pendingMessages().take(m))
        synth_->services().messageBox(nativeWindow(), m.text, m.caption, MessageButtons::Ok, MessageIcon::None);
}

void SynthEditor::showSettingsMessages() {
    PlayingSettings& settings = synth_->settings();
    settings.applyLearned();
    const uint32_t serial = settings.messageSerial();
    if (serial == settingsSerial_) return;
    settingsSerial_ = serial;
    synth_->infoHoldUntil = ticks() + kSettingsMessageMs;
    if (gui::CControl* display = controls_[kInfoDisplayIndex]) {
        display->setValue(kSettingsText);
        frame_->draw(display);
    }
}

// Redraws the info display at once for the parameter it now describes.
void SynthEditor::showInfo() {
    if (gui::CControl* display = controls_[kInfoDisplayIndex]) {
        display->setValue(0.0f);
        frame_->draw(display);
    }
}

}  // namespace velmora
