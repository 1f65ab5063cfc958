// Parameters 0..132: the keys of the on-screen keyboard. Their values only show which keys sound.
#pragma once

#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

class KeyboardModule : public ParamModuleOf<kKeyboardCount> {
public:
    KeyboardModule() : ParamModuleOf(-1) {}
    void init(int x, int y) override;
};

}  // namespace velmora
