// The six instrument-wide parameters (host indices 133..138).
#pragma once

#include "core/params/param_desc.h"

namespace velmora {

struct GlobalParamEntry {
    const char* name;
    const char* label;
    ControlKind kind;
    int controller;
    CurveCode curve;
    int a, b;       // display range, or the info display's size
    float newValue;
    int dx, dy;     // offset from the module's origin
};

namespace globallocal {
constexpr int kWindow = 0, kGlide = 1, kVolume = 2, kPitchBendRange = 3, kViewHelp = 4, kUserCc = 5;
}

extern const GlobalParamEntry kGlobalParams[6];

}  // namespace velmora
