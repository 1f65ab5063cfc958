// The editor object. It lives as long as the plug-in instance, window open or not, and is the
// one place through which every stored parameter change reaches its module.
#pragma once

#include "core/param_map.h"
#include "core/vst/aeff_editor.h"
#include "editor/parameter_view.h"

namespace velmora {

class SynthEffect;

class SynthEditor : public vst::AEffEditor {
public:
    static constexpr int kWidth = 647;
    static constexpr int kHeight = 429;

    explicit SynthEditor(SynthEffect* synth);
    ~SynthEditor() override;

    bool getRect(vst::ERect** rect) override;
    bool open(void* parentWindow) override;
    void close() override;

    // Passes a stored change on to the module that owns the parameter, rebuilds the routing
    // when the module asks for it, and while the window shows the control, updates it.
    virtual void setParameter(int index, float value);

    // The control of a parameter while the window is open, else null.
    ParameterView* control(int index) const;
    // Installs the control of a parameter; the editor owns it until close.
    void setControl(int index, ParameterView* view);

    // The native window of the editor's frame, owner of its dialogs; null while closed.
    void* nativeWindow() const { return systemWindow_; }

private:
    void postUpdate() {}

    SynthEffect* synth_;
    vst::ERect rect_{0, 0, kHeight, kWidth};
    ParameterView* controls_[kNumParams] = {};
};

}  // namespace velmora
