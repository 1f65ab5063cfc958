// What the plug-in object asks of its editor, which lives above it and is made for it by the
// binary's entry point (or a test), so that the instance knows the editor only by this face.
//
// Life cycle: made at the end of the instance's construction and deleted with it, window open
// or not; the window's own calls (open, idle, close) are AEffEditor's. setParameter and
// infoChanged come on any thread that stores a change (host, audio, editor); onEditorThread on any thread;
// nativeWindow where a dialog opens; copyFrame on the host's thread, through a vendor call;
// drawModuleView while the editor draws.
#pragma once

#include "core/plugin/editor_frame_request.h"
#include "core/vst/aeff_editor.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

class ParamModule;
class SynthEffect;

class InstrumentEditor : public vst::AEffEditor {
public:
    using vst::AEffEditor::AEffEditor;

    // A stored change of a parameter: the editor passes it on to the parameter's module (on its
    // own thread, or recorded for its next idle) and updates its controls.
    virtual void setParameter(int index, float value) = 0;
    // The info display describes another parameter or new text: redrawn at once on the
    // editor's thread, at the next idle from any other; nothing while the window is closed.
    virtual void infoChanged() = 0;
    // The native window of the editor, owner of its dialogs; null while closed or headless,
    // and off the thread that opened it.
    virtual void* nativeWindow() const = 0;
    // True on the thread that opened the editor while it is open.
    virtual bool onEditorThread() const = 0;
    // The editor's picture as RGB (opened headless while closed); false when it cannot be had
    // or does not fit.
    virtual bool copyFrame(EditorFrameRequest& request) = 0;
    // Adds what the module window of a module's local shows.
    virtual void drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) = 0;

    // The zoom in percent (100, 150 or 200): the window is the editor's size times it.
    virtual int zoomPercent() const = 0;
    // Chooses the zoom (other values count as 100) and keeps it as the user's choice; an open
    // window takes the new size at the next idle and the host is asked to follow.
    virtual void setZoomPercent(int percent) = 0;
    // The factor the host's window system gives (LV2's scale factor): the zoom nearest to it
    // is taken while the user has chosen none.
    virtual void setHostScale(double factor) = 0;
    // Told on the editor's thread, with the new size in device pixels, whenever an open
    // window took a new size (a host that lays its own window around the editor follows it).
    using SizeListener = void (*)(void* user, int width, int height);
    virtual void setSizeListener(SizeListener listener, void* user) = 0;
};

// Makes the editor of an instance; null when memory is short.
using EditorMaker = InstrumentEditor* (*)(SynthEffect* synth);

}  // namespace velmora
