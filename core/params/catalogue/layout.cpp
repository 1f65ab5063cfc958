#include "core/params/catalogue/layout.h"

#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"

namespace velmora {

void describeAllParams(ParamDesc* out) {
    describeKeys(out + kKeyboardFirst, kKeyboardX, kKeyboardY);
    for (int local = 0; local < kGlobalCount; ++local) {
        const GlobalParamEntry& e = kGlobalParams[local];
        out[kGlobalFirst + local].set(e.kind, kGlobalX + e.dx, kGlobalY + e.dy, e.name, e.label, e.controller, e.a,
                                      e.b, e.curve);
    }
    for (int row = 0; row < kNumRows; ++row)
        for (int local = 0; local < kRowSize; ++local) fillRowDescriptor(out[rowParamIndex(row, local)], local, row);
}

}  // namespace velmora
