// The editor object: one 647 x 429 bitmap-skinned window with one control per parameter, shown
// at a zoom of 100, 150 or 200 % (the window that many times larger, every control, text and
// bitmap drawn at the device resolution, the pointer taken back to the editor's pixels).
//
// Lifecycle, as hosts drive it:
//  1. Built with the plug-in instance and alive until it is destroyed, window open or not:
//     every stored parameter change reaches its module through setParameter.
//  2. getRect answers the size at any time, also before the first open: the zoomed size.
//  3. open(parent) on the host's GUI thread makes the frame and its controls, shows them in a
//     child of the host's window and answers true; false (nothing open) without a window
//     system. openHeadless does the same without a window (tests, pictures).
//  4. idle, from the host's GUI thread while open: window events, changes that arrived from
//     other threads, the info display, repaints.
//  5. close destroys the window, the frame and the controls; open may follow again, any number
//     of times. Destruction with the window still open closes it first.
// Zoom: the user's choice from the per-user settings; without one, the host's factor
// (setHostScale) or the screen's, to the nearest step. A change while open rebuilds the frame
// and the window at the next idle and asks the host for the new size (audioMasterSizeWindow).
// Threads: only the thread that opened the window draws or talks to the window system.
// setParameter from any other thread stores nothing in controls: it records the change, and
// the next idle applies it.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "core/params/param_map.h"
#include "core/plugin/instrument_editor.h"
#include "editor/menu_actions.h"
#include "editor/pending_changes.h"
#include "editor/skin.h"
#include "editor/toolkit/control.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/menu.h"

namespace gui {
class CPopupMenu;
}

namespace velmora {

class ChildWindow;
class EditorWindow;
class SynthEffect;
struct ParamDesc;

class SynthEditor : public InstrumentEditor, public gui::CControlListener {
public:
    static constexpr int kWidth = 647;
    static constexpr int kHeight = 429;
    // Virtual key codes of the mouse buttons.
    static constexpr int kVkLButton = 1;
    static constexpr int kVkRButton = 2;
    // The info display's parameter.
    static constexpr int kInfoDisplayIndex = kGlobalFirst;

    explicit SynthEditor(SynthEffect* synth);
    // The maker the plug-in object takes: an editor for the instance, null when memory is short.
    static InstrumentEditor* make(SynthEffect* synth);
    ~SynthEditor() override;

    bool getRect(vst::ERect** rect) override;
    bool open(void* parentWindow) override;
    bool openHeadless();
    void close() override;
    void idle() override;
    bool isOpen() const override { return frame_ != nullptr; }

    // Passes a stored change on to the module that owns the parameter, rebuilds the routing
    // when the module asks for it, and while the window is open moves the control and repaints
    // what the module names.
    void setParameter(int index, float value) override;
    void infoChanged() override;

    // The user changed a control.
    void valueChanged(gui::CDrawContext* context, gui::CControl* control) override;

    // Shows a menu with its top-left corner at where (frame pixels), kept inside the frame: the
    // editor's menu, or a control's context menu; answers it (null while the window is closed).
    gui::CPopupMenu* openMenu(std::unique_ptr<gui::CMenu> menu, gui::CPoint where);
    // The editor's menu (the click on the panel's name).
    void openEditorMenu(gui::CPoint where);
    // A press with the secondary button alone on a control that takes the controller menu
    // opens it there; true when it did (the press then goes to no control).
    bool openControlMenu(gui::CView& view, const gui::MouseEvent& event);
    MenuActions& menuActions() { return menuActions_; }
    // A key the host passes on: Escape closes an open menu (then true: the key was taken).
    bool onKeyDown(int character, int virtualKey) override;

    // Builds the control of one parameter from its descriptor and puts it into the frame.
    void addControl(int index, ParamDesc& desc);

    // The control of a parameter while the window is open, else null.
    gui::CControl* control(int index) const;
    gui::CFrame* frame() const { return frame_.get(); }
    SynthEffect& synth() const { return *synth_; }
    // The native window of the editor, owner of its dialogs; null while closed or headless,
    // and on every thread but the editor's: another thread hands its message boxes over.
    void* nativeWindow() const override;
    // True on the thread that opened the editor while it is open: only there may a dialog wait
    // for the user.
    bool onEditorThread() const override;
    // The picture of a window already open is what the user sees; otherwise one opened headless.
    bool copyFrame(EditorFrameRequest& request) override;
    // The signal module's previews and flow lines, the filter's flow lines, the envelope's stages.
    void drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) override;

    int zoomPercent() const override { return zoom_.percent; }
    void setZoomPercent(int percent) override;
    void setHostScale(double factor) override;
    void setSizeListener(SizeListener listener, void* user) override {
        sizeListener_ = listener;
        sizeListenerUser_ = user;
    }
    gui::Scale zoom() const { return zoom_; }

    // Drag state: the parameter whose control is dragged (0: none) and the pointer then.
    int dragIndex = 0;
    int lastX = 0;
    int lastY = 0;
    int primaryButton = kVkLButton;
    int secondaryButton = kVkRButton;

private:
    // The pointer as idle reads it: in frame pixels, on the screen, and the buttons held now.
    struct PointerNow {
        gui::CPoint where;
        int buttons = 0;
        bool onScreen = false;
        int screenX = 0, screenY = 0;
    };

    bool openFrame();
    // Takes the zoom: the skin's bitmaps and the size; an open frame and window are rebuilt.
    void applyZoom(gui::Scale zoom);
    void applyPending();
    PointerNow readPointer();
    bool held(int virtualKey, int buttons) const;
    void updateMouseSources(const PointerNow& pointer);
    void dragStep(const PointerNow& pointer, bool primary, bool secondary);
    void endDrag();
    void updateInfoDisplay();
    void showInfo();
    void showPendingMessages();
    // A controller learned on the audio thread is applied, and what the playing settings say
    // (waiting, learned, a tuning loaded) goes to the info display.
    void showSettingsMessages();
    void repaint(int index);
    void present();
    uint32_t ticks() const;

    SynthEffect* synth_;
    gui::Scale zoom_;
    // A change asked for while open, taken at the next idle (the frame may be in an event).
    gui::Scale pendingZoom_;
    bool zoomChosen_ = false;
    Skin skin_;
    vst::ERect rect_{0, 0, kHeight, kWidth};
    void* parent_ = nullptr;
    SizeListener sizeListener_ = nullptr;
    void* sizeListenerUser_ = nullptr;
    std::unique_ptr<gui::CFrame> frame_;
    std::unique_ptr<EditorWindow> window_;
    // The help button, out of the frame while the window is open; it still follows its value.
    std::unique_ptr<gui::CView> detachedHelp_;
    gui::CControl* controls_[kNumParams] = {};
    std::atomic<std::thread::id> guiThread_{};
    std::atomic<bool> windowOpen_{false};
    PendingChanges pending_;
    uint32_t settingsSerial_ = 0;  // the settings' last message shown
    MenuActions menuActions_;
    std::atomic<bool> infoPending_{false};  // infoChanged from another thread
};

// The editor of an instance made with SynthEditor::make; null for an instance without one.
SynthEditor* editorOf(const SynthEffect& synth);

}  // namespace velmora
