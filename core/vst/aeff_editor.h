// The editor as the host boundary sees it: a rectangle, open with a native parent, close, idle.
//
// Life cycle, all on the thread that runs the host's windows: getRect (before open too, since
// some hosts size the parent first), open with the parent window, idle now and then while open
// (the editor's own work: pending repaints, the window's events), close. Open and close may
// repeat for as long as the plug-in lives; the plug-in object deletes its editor.
#pragma once

#include "core/vst/aeffect.h"

namespace vst {

class AudioEffectX;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffectX* effect) : effect_(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // The editor's size; valid before open, since some hosts ask first.
    virtual bool getRect(ERect** rect) = 0;
    virtual bool open(void* parentWindow) {
        systemWindow_ = parentWindow;
        return true;
    }
    virtual void close() { systemWindow_ = nullptr; }
    virtual void idle() {}
    // A key the host passes on while the editor is open: the character (0 for none) and the
    // virtual key code; true when the editor took it.
    virtual bool onKeyDown(int character, int virtualKey) {
        (void)character;
        (void)virtualKey;
        return false;
    }
    virtual bool isOpen() const { return systemWindow_ != nullptr; }

    AudioEffectX* effect() const { return effect_; }

protected:
    AudioEffectX* effect_;
    void* systemWindow_ = nullptr;
};

}  // namespace vst
