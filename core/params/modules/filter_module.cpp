#include "core/params/modules/filter_module.h"

#include "core/params/catalogue/row_catalogue.h"
#include "core/base/value_math.h"

namespace velmora {

namespace {
constexpr int kType = 0, kFrequency = 1, kResonance = 2, kPostVolume = 3, kChain = 4;
// Rebuild plus repaint of locals 5..10, the lines that "chain" shows and hides.
constexpr int32_t kChainResult = rebuildResult({5, 6, 7, 8, 9, 10});
}  // namespace

void FilterModule::initRow() {
    for (int local = 0; local < kFilterCount; ++local) fillRowDescriptor(descs[local], kFilterFirst + local, row);
}

int32_t FilterModule::onChange(int local) {
    switch (local) {
        case kType:
            filterType = truncToInt(clamp01(values[kType]) * 3);
            markDirty();
            return rebuildResult();
        case kFrequency:
        case kResonance: markDirty(); return 0;
        case kPostVolume: touch(); return 0;
        case kChain: chain = truncToInt(values[kChain]); return kChainResult;
        default: return 0;
    }
}

}  // namespace velmora
