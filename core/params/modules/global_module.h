// Parameters 133..138: info display, glide, volume, pitch bend range, manual button, user controller.
#pragma once

#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

class GlobalModule : public ParamModuleOf<kGlobalCount> {
public:
    GlobalModule() : ParamModuleOf(-1) {}
    void init(int x, int y) override;
    int32_t onChange(int local) override;

    Relaxed<double> volume = 1.0;          // output gain of the engine, 0..1
    Relaxed<int> userController = 0;       // MIDI controller of the "user cc" source
    Relaxed<double> bendScale = 3.0 / 8192; // semitones per pitch-bend step

private:
    bool helpOn_ = false;  // "view help" as its last change left it
};

}  // namespace velmora
