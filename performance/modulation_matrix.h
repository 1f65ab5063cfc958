// The evaluation of a row's four modulation slots for the voice being processed.
#pragma once

#include "core/params/modules/modulation_module.h"

namespace velmora {

// Source table: "(no src)" .. "mouse y".
using ModSourceTable = double[kModSources];

// Destination groups of the set-ups that read them.
enum ModGroup : int { kGroupSignal = 1, kGroupFilter = 2, kGroupPan = 4 };

// What one whole evaluation of a row's slots gives, kept for the word it was made for.
struct ModulationTotals {
    double totals[kModDestinations];
    double blockTotals[kModDestinations];  // the part from sources other than envelopes
    int envelopeNeeded[3];                 // this row's words advance the envelope of row 0, 1, 2
    int envelopeGroups[3];                 // groups fed from the envelope of row 0, 1, 2
    int timeDestinationUsed;               // a non-envelope slot feeds "env att" or "env rel"

    // Envelope-driven slots as they stood at the evaluation, for the tick refresh.
    int envSlotCount;
    int envSlotSource[kModSlots];
    int envSlotDestination[kModSlots];
    double envSlotAmount[kModSlots];
};

int destinationGroup(int destination);

// A row's slots as one evaluation reads them: the active slots that index inside the tables,
// in the order they are summed, and the totals as they stand before any source is read (every
// field but the sums, which are 0).
struct ModulationPlan {
    int count;
    int source[kModSlots];
    int destination[kModSlots];
    double amount[kModSlots];
    int envelope[kModSlots];  // the slot's source is an envelope: it sums into the totals
    // The destinations the slots feed, each once: the only totals that the block totals add to
    // (every other one stays 0 + 0).
    int fedCount;
    int fed[kModSlots];
    ModulationTotals start;
};

// Reads row `row`'s slots; the plan holds until the module changes.
void planModulation(const ModulationModule& module, int row, ModulationPlan& plan);

// The whole evaluation from a plan: the same sums, in the same order, as evaluateModulation.
inline void applyModulation(const ModulationPlan& plan, const ModSourceTable& sources, ModulationTotals& t) {
    t = plan.start;
    for (int k = 0; k < plan.count; ++k) {
        const double v = sources[plan.source[k]] * plan.amount[k];
        if (plan.envelope[k]) t.totals[plan.destination[k]] += v;
        else t.blockTotals[plan.destination[k]] += v;
    }
    for (int k = 0; k < plan.fedCount; ++k) t.totals[plan.fed[k]] += t.blockTotals[plan.fed[k]];
}

// The whole evaluation at the start of a word (or at note-on) for row `row`.
void evaluateModulation(const ModulationModule& module, int row, const ModSourceTable& sources,
                        ModulationTotals& out);

// The refresh on a tick: block totals plus the envelope-driven slots from the new levels.
inline void refreshModulation(const ModSourceTable& sources, ModulationTotals& t) {
    for (int i = 0; i < kModDestinations; ++i) t.totals[i] = t.blockTotals[i];
    for (int k = 0; k < t.envSlotCount; ++k)
        t.totals[t.envSlotDestination[k]] += sources[t.envSlotSource[k]] * t.envSlotAmount[k];
}

}  // namespace velmora
