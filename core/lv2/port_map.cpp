#include "core/lv2/port_map.h"

#include "core/params/catalogue/global_catalogue.h"

namespace velmora::lv2 {

namespace {

constexpr int kWindowWidth = 647, kWindowHeight = 429;

bool settingKind(int kind) {
    switch (kind) {
        case kTallSlider:
        case kHorizontalSlider:
        case kOnOffButton:
        case kLargeKnob:
        case kShortSlider:
        case kSmallKnob:
        case kOptionMenu:
        case kValueBox: return true;
        default: return false;
    }
}

}  // namespace

bool isControlPort(int index, const ParamDesc& d) {
    const ParamLocation where = locateParam(index);
    if (where.module == ModuleClass::None || where.module == ModuleClass::Keyboard) return false;
    // Opens the manual when set: an action, which a restored song must not repeat.
    if (index == kGlobalFirst + globallocal::kViewHelp) return false;
    // Controls placed off the panel (row 1's mix buttons, row 3's chain) have no row to act on.
    const bool onPanel = d.x >= 0 && d.x < kWindowWidth && d.y >= 0 && d.y < kWindowHeight;
    return d.name[0] != 0 && settingKind(d.kind) && onPanel;
}

PortScale portScale(const ParamDesc& d) {
    PortScale s;
    if (d.kind == kOnOffButton || d.kind == kOptionMenu || d.maximum == d.minimum) return s;
    s.offset = d.minimum;
    s.span = double(d.maximum) - double(d.minimum);
    return s;
}

void buildPortMap(const ParamDesc* all, PortMap& map) {
    map.count = 0;
    for (int& p : map.portOf) p = -1;
    auto add = [&](int index) {
        if (!isControlPort(index, all[index])) return;
        map.portOf[index] = map.count;
        map.scale[map.count] = portScale(all[index]);
        map.param[map.count++] = index;
    };
    for (int index = kRowFirst; index < kNumParams; ++index) add(index);
    for (int index = kGlobalFirst; index < kRowFirst; ++index) add(index);
}

}  // namespace velmora::lv2
