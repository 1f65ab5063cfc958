#include "performance/modulation_matrix.h"

namespace velmora {

int destinationGroup(int d) {
    if (d >= kDstSigPitch && d <= kDstSigVolume) return kGroupSignal;
    if (d >= kDstFilterFrequency && d <= kDstFilterVolume) return kGroupFilter;
    if (d == kDstPan) return kGroupPan;
    return 0;
}

// Slots are read as their last change settled them, so source and destination always index
// inside the tables. They are summed from the last to the first.
void planModulation(const ModulationModule& m, int row, ModulationPlan& plan) {
    plan.blockCount = 0;
    plan.fedCount = 0;
    ModulationTotals& t = plan.start;
    t = ModulationTotals{};
    for (int j = kModSlots - 1; j >= 0; --j) {
        if (!m.slotActive[j]) continue;
        const int s = m.slotSource[j], d = m.slotDestination[j];
        const double amount = m.slotAmount[j];
        if (s <= 0 || s >= kModSources || d <= 0 || d >= kModDestinations) continue;
        if (m.slotEnvelope[j] != 0) {
            t.envelopeNeeded[s - 1] = 1;
            t.envelopeGroups[s - 1] |= destinationGroup(d);
            t.envSlotSource[t.envSlotCount] = s;
            t.envSlotDestination[t.envSlotCount] = d;
            t.envSlotAmount[t.envSlotCount] = amount;
            ++t.envSlotCount;
            continue;
        }
        if (d == kDstEnvAttack || d == kDstEnvRelease) t.timeDestinationUsed = 1;
        plan.source[plan.blockCount] = s;
        plan.destination[plan.blockCount] = d;
        plan.amount[plan.blockCount] = amount;
        ++plan.blockCount;
        bool known = false;
        for (int k = 0; k < plan.fedCount; ++k) known = known || plan.fed[k] == d;
        if (!known) plan.fed[plan.fedCount++] = d;
    }
    t.envelopeNeeded[row] = 1;  // the row's own envelope shapes its amplitude
}

void evaluateModulation(const ModulationModule& m, int row, const ModSourceTable& sources, ModulationTotals& t) {
    ModulationPlan plan;
    planModulation(m, row, plan);
    applyModulation(plan, sources, t);
}

}  // namespace velmora
