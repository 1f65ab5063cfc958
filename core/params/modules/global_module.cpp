#include "core/params/modules/global_module.h"

#include "core/params/catalogue/global_catalogue.h"
#include "core/params/module_owner.h"
#include "core/base/value_math.h"

namespace velmora {

void GlobalModule::init(int x, int y) {
    for (int local = 0; local < kGlobalCount; ++local) {
        const GlobalParamEntry& e = kGlobalParams[local];
        descs[local].set(e.kind, x + e.dx, y + e.dy, e.name, e.label, e.controller, e.a, e.b, e.curve);
    }
}

int32_t GlobalModule::onChange(int local) {
    using namespace globallocal;
    const double v = clamp01(values[local < 0 || local >= kGlobalCount ? 0 : local]);
    switch (local) {
        case kVolume: volume = v; break;
        case kPitchBendRange: bendScale = truncToInt(v * 24 + 0.0001) / 8192.0; break;
        case kViewHelp: {
            // Only a press opens the manual: a value that stays on (a host restoring every
            // parameter, a controller resending it) does not.
            const bool on = truncToInt(v) != 0;
            if (on && !helpOn_ && owner) owner->requestManual();
            helpOn_ = on;
            break;
        }
        case kUserCc: userController = truncToInt(v * 127 + 0.0001); break;
        default: break;
    }
    return 0;
}

}  // namespace velmora
