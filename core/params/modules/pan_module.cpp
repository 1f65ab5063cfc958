/*
 * Derives both channel gains from the pan value and counts the change.
 */
#include "core/params/modules/pan_module.h"

#include <cmath>

#include "core/params/catalogue/row_catalogue.h"
#include "core/base/value_math.h"

namespace velmora {

void PanModule::initRow() { fillRowDescriptor(descs[0], kPanFirst, row); }

void PanModule::setPosition(double p) {
    p = clamp01(p);
    pan = p;
    // At p = 0.25 the gains are 0.866 and 0.5, whose squares add up to 1.
    leftGain = std::sqrt(1.0 - p);
    rightGain = std::sqrt(p);
    dirty = 0;
}

int32_t PanModule::onChange(int local) {
    if (local == 0) {
        setPosition(values[0]);
        touch();
    }
    return 0;
}

}  // namespace velmora
