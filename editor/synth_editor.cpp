/*
 * Opens, zooms and closes the editor's window and carries parameter changes to the sound modules
 * and the controls. A stored change enters through setParameter, which runs the module's change
 * and then moves controls directly on the editor's thread or records the work in pending_, from
 * which applyPending takes it later. open and openHeadless share openFrame, which makes the frame
 * and fills controls_; close takes all of it down again. A new zoom reaches an open editor through
 * applyZoom, which rebuilds the frame but carries the same window over.
 */
#include "editor/synth_editor.h"

#include <cmath>

#include "core/plugin/synth_effect.h"
#include "core/base/value_math.h"
#include "editor/control_menu.h"
#include "editor/editor_menu.h"
#include "editor/editor_window.h"
#include "editor/logo_area.h"
#include "editor/param_info_text.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/popup_menu.h"
#include "editor/views/module_views.h"
#include "platform/services.h"

namespace velmora {

namespace {

constexpr int kHelpIndex = kGlobalFirst + 4;         // parameter 137, "view help"
constexpr uint32_t kOpeningHoldMs = 4500;

}  // namespace

InstrumentEditor* SynthEditor::make(SynthEffect* synth) { return new (std::nothrow) SynthEditor(synth); }

// The module's kind and row are found by comparing its address with every row's three modules; a
// module that matches none of them draws nothing.
void SynthEditor::drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) {
    SynthEffect& s = *synth_;
    for (int r = 0; r < kNumRows; ++r) {
        if (&module == &s.signal(r)) drawSignalModule(s.signal(r), local, context, s.sineTable, s.timing().nyquist);
        if (&module == &s.filter(r)) drawFilterModule(s.filter(r), local, context);
        if (&module == &s.envelope(r)) drawEnvelopeModule(s.envelope(r), local, context, s.sineTable);
    }
}

SynthEditor* editorOf(const SynthEffect& synth) { return static_cast<SynthEditor*>(synth.editor()); }

// Width and height are filled in even when the caller's buffer is null or too small, so a first
// call can ask for the size; the answer is then false. An editor opened here is closed again and
// gets its own zoom back.
bool SynthEditor::copyFrame(EditorFrameRequest& request) {
    const bool wasOpen = isOpen();
    // A closed editor draws at the zoom asked for, then takes its own again.
    const gui::Scale own = zoom_;
    if (!wasOpen && request.zoomPercent != 0) applyZoom(gui::Scale::fromPercent(request.zoomPercent));
    if (!wasOpen && !openHeadless()) {
        applyZoom(own);
        return false;
    }
    // The buffer is fetched only after this pass, because idle draws what is waiting and may take
    // a pending zoom, which replaces the frame.
    idle();
    const gui::Pixmap& buffer = frame_->buffer();
    const int64_t bytes = int64_t(buffer.stride()) * buffer.height();
    request.width = buffer.width();
    request.height = buffer.height();
    const bool fits = request.rgb && request.capacity >= bytes;
    if (fits) memcpy(request.rgb, buffer.data(), size_t(bytes));
    if (!wasOpen) {
        close();
        applyZoom(own);
    }
    return fits;
}

namespace {

// The user's kept choice; 0 when there is none.
int keptZoom(PlatformServices& services) {
    // A kept number counts only when fromPercent gives it back unchanged; one that it moves to
    // another step is treated as no choice.
    const int kept = services.editorZoom();
    return gui::Scale::fromPercent(kept).percent == kept ? kept : 0;
}

// The user's kept choice, else the screen's factor.
gui::Scale initialZoom(PlatformServices& services) {
    const int kept = keptZoom(services);
    return kept ? gui::Scale{kept} : gui::Scale::nearest(services.screenScale());
}

}  // namespace

// zoom_ must stay declared ahead of pendingZoom_ and skin_, which are initialized from it. The
// size is taken from the background at that zoom, so getRect is right before the first open.
SynthEditor::SynthEditor(SynthEffect* synth)
    : InstrumentEditor(synth), synth_(synth), zoom_(initialZoom(synth->services())), pendingZoom_(zoom_),
      zoomChosen_(keptZoom(synth->services()) != 0), skin_(zoom_), menuActions_(*synth) {
    rect_.right = int16_t(skin_.background()->pixels().width());
    rect_.bottom = int16_t(skin_.background()->pixels().height());
}

// Keeps the step that fromPercent answered, not the raw number, and from then on setHostScale is
// ignored. With a frame open the zoom is only noted, since the call may come from one of that
// frame's own events.
void SynthEditor::setZoomPercent(int percent) {
    const gui::Scale zoom = gui::Scale::fromPercent(percent);
    zoomChosen_ = true;
    synth_->services().setEditorZoom(zoom.percent);
    if (frame_)
        pendingZoom_ = zoom;
    else
        applyZoom(zoom);
}

void SynthEditor::setHostScale(double factor) {
    // Written as a negated comparison so that a NaN factor is turned away together with zero and
    // negative ones.
    if (zoomChosen_ || !(factor > 0.0)) return;
    const gui::Scale zoom = gui::Scale::nearest(factor);
    if (frame_)
        pendingZoom_ = zoom;
    else
        applyZoom(zoom);
}

void SynthEditor::applyZoom(gui::Scale zoom) {
    // Set even when the zoom stays the same, so that an earlier request still waiting is dropped.
    pendingZoom_ = zoom;
    if (zoom == zoom_) return;
    const bool wasOpen = frame_ != nullptr;
    // The window stays (hosts hold its handle); the frame and its controls are made anew.
    std::unique_ptr<EditorWindow> window = std::move(window_);
    // close resets window_, so the window had to be moved out first to survive it.
    if (wasOpen) close();
    zoom_ = zoom;
    skin_.setScale(zoom);
    rect_.right = int16_t(skin_.background()->pixels().width());
    rect_.bottom = int16_t(skin_.background()->pixels().height());
    if (!wasOpen) return;
    openFrame();
    // A headless editor has no window to resize or attach and is finished once its frame is
    // rebuilt.
    if (!window) return;
    // The host makes room first, then the window fills it.
    synth_->sizeWindow(rect_.right, rect_.bottom);
    window_ = std::move(window);
    if (!window_->attach(*frame_)) {
        close();
        return;
    }
    // close also ran the base class's close, so the base class is opened again with the parent
    // kept from open.
    vst::AEffEditor::open(parent_);
    if (sizeListener_) sizeListener_(sizeListenerUser_, rect_.right, rect_.bottom);
}

SynthEditor::~SynthEditor() { close(); }

bool SynthEditor::getRect(vst::ERect** rect) {
    if (!rect) return false;
    *rect = &rect_;
    return true;
}

uint32_t SynthEditor::ticks() const { return synth_->services().milliseconds(); }

// open and close set and reset the window on the editor's thread, so only that thread reads it.
void* SynthEditor::nativeWindow() const {
    if (!onEditorThread()) return nullptr;
    return window_ ? window_->nativeHandle() : nullptr;
}

// The acquire load pairs with the release store in openFrame: a thread that sees the flag set also
// sees the thread id written before it, so the id itself can be read relaxed.
bool SynthEditor::onEditorThread() const {
    return windowOpen_.load(std::memory_order_acquire) &&
           std::this_thread::get_id() == guiThread_.load(std::memory_order_relaxed);
}

gui::CControl* SynthEditor::control(int index) const {
    return (frame_ && index >= 0 && index < kNumParams) ? controls_[index] : nullptr;
}

// The frame comes first because the window is created around it. When no window can be made, close
// takes the frame down again, so isOpen answers false after a failed open.
bool SynthEditor::open(void* parentWindow) {
    if (!parentWindow) return false;
    parent_ = parentWindow;
    if (!openFrame()) return false;
    window_ = EditorWindow::create(synth_->services(), parentWindow, *frame_);
    if (!window_) {
        close();
        return false;
    }
    vst::AEffEditor::open(parentWindow);
    window_->present();
    return true;
}

bool SynthEditor::openHeadless() { return openFrame(); }

bool SynthEditor::openFrame() {
    if (frame_) close();
    guiThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // close released the role bitmaps, so each opening loads them again before the controls are
    // built.
    skin_.load();
    // Where the system reads physical buttons and the user swapped them, the right one is primary.
    const bool swapped = synth_->services().mouseButtonsSwapped();
    primaryButton = swapped ? kVkRButton : kVkLButton;
    secondaryButton = swapped ? kVkLButton : kVkRButton;
    const gui::BitmapRef& background = skin_.background();
    frame_ = std::make_unique<gui::CFrame>(gui::CRect{0, 0, background->getWidth(), background->getHeight()},
                                           background, zoom_);
    // Changes left from an earlier opening are dropped, as the loop below sends every current
    // value anyway. This comes before windowOpen_ is set, since other threads may record from then
    // on.
    pending_.clear();
    infoPending_.store(false, std::memory_order_relaxed);
    // Must precede the value loop: setParameter leaves ordinary controls alone while this flag is
    // off.
    windowOpen_.store(true, std::memory_order_release);

    for (int index = 0; index < kNumParams; ++index)
        if (ParamDesc* d = const_cast<ParamDesc*>(synth_->descriptor(index))) addControl(index, *d);
    // Every control shows its value and every module runs its change once; the help button
    // only shows its value, so that a stored "on" does not open the manual with the window.
    for (int index = 0; index < kNumParams; ++index) {
        if (index == kHelpIndex) {
            if (gui::CControl* help = controls_[index]) help->setValue(synth_->getParameter(index));
            continue;
        }
        setParameter(index, synth_->getParameter(index));
    }
    // Placed after the loop, which would otherwise overwrite the opening text with the display's
    // stored value.
    if (gui::CControl* display = controls_[kInfoDisplayIndex]) display->setValue(kOpeningText);
    synth_->infoHoldUntil = ticks() + kOpeningHoldMs;
    // detachedHelp_ now owns the button while controls_ still points to it, so value changes reach
    // it and repaint can recognize it.
    if (gui::CControl* help = controls_[kHelpIndex]) detachedHelp_ = frame_->removeView(help, false);
    frame_->addView(std::make_unique<LogoArea>([this](gui::CPoint where) { openEditorMenu(where); }));
    frame_->setPressFilter([this](gui::CView& view, const gui::MouseEvent& event) { return openControlMenu(view, event); });
    // Messages from before this opening count as already shown.
    settingsSerial_ = synth_->settings().messageSerial();
    dragIndex = 0;
    frame_->drawAll();
    return true;
}

// The flag falls first, so other threads stop recording changes for controls about to go. The
// window goes before the frame it shows, and controls_ is cleared because it holds plain pointers
// into views destroyed here.
void SynthEditor::close() {
    windowOpen_.store(false, std::memory_order_release);
    window_.reset();
    frame_.reset();
    detachedHelp_.reset();
    for (gui::CControl*& c : controls_) c = nullptr;
    skin_.release();
    dragIndex = 0;
    vst::AEffEditor::close();
}

gui::CPopupMenu* SynthEditor::openMenu(std::unique_ptr<gui::CMenu> menu, gui::CPoint where) {
    return frame_ ? gui::showMenu(*frame_, std::move(menu), where) : nullptr;
}

void SynthEditor::openEditorMenu(gui::CPoint where) { openMenu(buildEditorMenu(menuActions_), where); }

// Answering false lets the press go on to the control, so each refusal here leaves normal mouse
// handling as it was.
bool SynthEditor::openControlMenu(gui::CView& view, const gui::MouseEvent& event) {
    if (!held(secondaryButton, event.buttons) || held(primaryButton, event.buttons)) return false;
    auto* control = dynamic_cast<gui::CControl*>(&view);
    if (!control || control->getTag() < kGlobalFirst) return false;
    const ParamDesc* d = synth_->descriptor(control->getTag());
    if (!d || !takesControlMenu(*d)) return false;
    return openMenu(buildControlMenu(synth_->settings(), control->getTag()), event.where) != nullptr;
}

// Takes Escape as a virtual key or as character 27, and only while a popup is open; otherwise the
// key stays with the host.
bool SynthEditor::onKeyDown(int character, int virtualKey) {
    constexpr int kVirtualEscape = 6;
    if (!frame_ || !frame_->hasPopup() || (virtualKey != kVirtualEscape && character != 27)) return false;
    frame_->closePopup();
    if (window_) window_->present();
    return true;
}

void SynthEditor::repaint(int index) {
    gui::CControl* c = control(index);
    if (!c) return;
    if (c == detachedHelp_.get()) return;  // out of the frame: holds its value, never drawn
    frame_->draw(c);
}

// Changes from other threads reach the controls here, on the GUI thread.
void SynthEditor::applyPending() {
    pending_.drain(
        [this](int index, float value) {
            gui::CControl* c = control(index);
            if (!c) return;
            const ParamDesc* d = synth_->descriptor(index);
            // A menu takes an entry number instead of a value: a recorded 2.0 selects entry 2. The
            // cast relies on every kOptionMenu parameter having a COptionMenu as its control.
            if (d && d->kind == kOptionMenu)
                static_cast<gui::COptionMenu*>(c)->setCurrent(truncToInt(value));
            else
                c->setValue(value);
        },
        [this](int index) { repaint(index); });
    // The flag is cleared before the text is shown, so a request arriving meanwhile raises it
    // again for the next pass.
    if (infoPending_.exchange(false, std::memory_order_acquire)) showInfo();
}

// Several calls from other threads before one idle merge into a single showInfo; with the window
// closed nothing is noted.
void SynthEditor::infoChanged() {
    if (onEditorThread()) {
        if (frame_) showInfo();
    } else if (windowOpen_.load(std::memory_order_acquire)) {
        infoPending_.store(true, std::memory_order_release);
    }
}

void SynthEditor::setParameter(int index, float value) {
    if (index < 0 || index >= kNumParams) return;
    const ParamLocation loc = locateParam(index);
    ParamModule* module = synth_->moduleFor(loc);
    if (!module) return;
    // Read before the module's change runs, so the control ends up with the value as it was stored
    // at the call.
    const float stored = synth_->getParameter(index);
    const bool open = windowOpen_.load(std::memory_order_acquire);
    const bool onGuiThread = open && std::this_thread::get_id() == guiThread_.load(std::memory_order_relaxed);

    // Module changes run whether the window is open or not, option menus included, and a
    // result asking for a routing rebuild always gets one: the sound never depends on the window.
    const bool menu = module->desc(loc.local).kind == kOptionMenu;
    // Menus are moved before the change, by the value passed in, and take no part in the repaints
    // below.
    if (menu) {
        if (onGuiThread) {
            if (auto* menu = static_cast<gui::COptionMenu*>(control(index))) menu->setCurrent(truncToInt(value));
        } else if (open) {
            pending_.recordValue(index, value);
        }
    }
    const ChangeResult result = module->change(loc.local);
    if (result.rebuildRouting) synth_->rebuildRouting();
    if (menu || !open) return;
    // Modules name repaints by local number. With index 50 and local 3 the module starts at 47, so
    // a repaint entry of 2 means parameter 49.
    const int moduleFirst = index - loc.local;
    if (!onGuiThread) {
        for (int i = 0; i < result.repaintCount; ++i) pending_.recordRepaint(moduleFirst + result.repaint[i]);
        pending_.recordValue(index, stored);
        return;
    }
    if (!control(index)) return;
    for (int i = 0; i < result.repaintCount; ++i) repaint(moduleFirst + result.repaint[i]);
    controls_[index]->setValue(stored);
}

}  // namespace velmora
