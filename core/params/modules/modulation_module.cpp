#include "core/params/modules/modulation_module.h"

#include "core/params/catalogue/row_catalogue.h"
#include "core/base/value_math.h"

namespace velmora {

namespace {
constexpr int kAmountFirst = 0, kSourceFirst = 4, kDestFirst = 8;
}

void ModulationModule::initRow() {
    for (int local = 0; local < kModulationCount; ++local)
        fillRowDescriptor(descs[local], kModulationFirst + local, row);
}

// A slot is active with a source, a destination and a non-zero amount. A stored menu value
// outside its table (a host or program can hold any number) leaves the slot inactive.
void ModulationModule::settleSlot(int j) {
    int s = truncToInt(values[kSourceFirst + j]);
    int d = truncToInt(values[kDestFirst + j]);
    bool inTables = s >= 0 && s < kModSources && d >= 0 && d < kModDestinations;
    if (inTables && s != kSrcNone && d != kDstNone && slotAmount[j] != 0) {
        slotActive[j] = 1;
        slotEnvelope[j] = (s >= kSrcEnvRow1 && s <= kSrcEnvRow3) ? s : 0;
        slotSource[j] = s;
        slotDestination[j] = d;
    } else {
        slotActive[j] = 0;
        slotEnvelope[j] = 0;
        slotSource[j] = inTables ? s : 0;
        slotDestination[j] = inTables ? d : 0;
    }
}

int32_t ModulationModule::onChange(int local) {
    if (local < 0 || local >= kModulationCount) return 0;
    if (local < kSourceFirst) slotAmount[local] = 2.0 * clamp01(values[kAmountFirst + local]) - 1.0;
    settleSlot(local % kModSlots);
    touch();  // the engine reads the slots again
    return 0;
}

}  // namespace velmora
