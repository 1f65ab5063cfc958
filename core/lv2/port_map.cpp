#include "core/lv2/port_map.h"

#include <cmath>

#include "core/base/value_math.h"
#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"

namespace velmora::lv2 {

namespace {

constexpr int kWindowWidth = 647, kWindowHeight = 429;

// The plug-in reads a value box as the whole part of value * range + 0.0001.
constexpr double kValueBoxBias = 0.0001;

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

float PortScale::toPort(float value) const {
    if (!whole) return float(offset + double(value) * span);
    int k = truncToInt(offset + double(value) * span + bias);
    if (toggle) k = k != 0;
    return float(k < first ? first : k > last ? last : k);
}

float PortScale::fromPort(float port) const {
    if (!whole) return float((double(port) - offset) / span);
    // A switch is on above 0, as LV2 reads a toggled port.
    if (toggle) return port > 0.0f ? 1.0f : 0.0f;
    const double k = clampTo(std::floor(double(port) + 0.5), first, last);
    return float((k - offset) / span);
}

float PortScale::lowest() const {
    if (whole) return float(first);
    const float a = toPort(0.0f), b = toPort(1.0f);
    return a < b ? a : b;
}

float PortScale::highest() const {
    if (whole) return float(last);
    const float a = toPort(0.0f), b = toPort(1.0f);
    return a < b ? b : a;
}

int entryCount(int index, const ParamDesc& d) {
    using namespace rowlocal;
    const ParamLocation where = locateParam(index);
    if (where.row < 0) return 0;
    const int l = where.rowLocal;
    if (l == kSignalType || l == kFilterType) return d.maximum - d.minimum + 1;
    if (l >= kModSourceFirst && l < kModSourceFirst + kModSlots) return kModSources;
    if (l >= kModDestFirst && l < kModDestFirst + kModSlots) return kModDestinations;
    return 0;
}

PortScale portScale(int index, const ParamDesc& d) {
    PortScale s;
    if (d.kind == kOnOffButton) {
        // The plug-in reads a switch as on when its whole part is not 0.
        s.whole = s.toggle = true;
        s.last = 1;
        return s;
    }
    if (d.kind == kOptionMenu) {
        // The menus hold their entry's number itself.
        s.whole = true;
        s.last = entryCount(index, d) - 1;
        return s;
    }
    if (d.maximum == d.minimum) return s;
    s.offset = d.minimum;
    s.span = double(d.maximum) - double(d.minimum);
    if (entryCount(index, d) > 0 || d.kind == kValueBox) {
        s.whole = true;
        s.bias = d.kind == kValueBox ? kValueBoxBias : 0.0;
        const int a = d.minimum, b = d.maximum;
        s.first = a < b ? a : b;
        s.last = a < b ? b : a;
    }
    return s;
}

void buildPortMap(const ParamDesc* all, PortMap& map) {
    map.count = 0;
    for (int& p : map.portOf) p = -1;
    auto add = [&](int index) {
        if (!isControlPort(index, all[index])) return;
        map.portOf[index] = map.count;
        map.scale[map.count] = portScale(index, all[index]);
        map.param[map.count++] = index;
    };
    for (int index = kRowFirst; index < kNumParams; ++index) add(index);
    for (int index = kGlobalFirst; index < kRowFirst; ++index) add(index);
}

}  // namespace velmora::lv2
