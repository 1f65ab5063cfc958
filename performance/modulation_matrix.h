// The evaluation of a row's four modulation slots for the voice being processed.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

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
// field but the sums, which are 0). The envelope-driven slots are the start's envSlot lists;
// the others, which sum into the block totals, are listed here.
struct ModulationPlan {
    int blockCount;
    int source[kModSlots];
    int destination[kModSlots];
    double amount[kModSlots];
    // The destinations the block slots feed, each once: the only totals that the block totals
    // add to (every other one stays as the envelope slots left it, plus 0).
    int fedCount;
    int fed[kModSlots];
    ModulationTotals start;
};

// Reads row `row`'s slots; the plan holds until the module changes.
void planModulation(const ModulationModule& module, int row, ModulationPlan& plan);

// Both sums of every destination to +0, two at a time (a memset of this size becomes a string
// store, an instruction for every eight bytes).
inline void zeroSums(ModulationTotals& t) {
    typedef double Pair __attribute__((vector_size(16)));
    constexpr size_t kPairs = kModDestinations / 2;
    static_assert(kModDestinations % 2 == 0);
    const Pair zero{};
    [&]<size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
        (memcpy(t.totals + 2 * I, &zero, sizeof zero), ...);
        (memcpy(t.blockTotals + 2 * I, &zero, sizeof zero), ...);
    }(std::make_index_sequence<kPairs>{});
}

// The whole evaluation from a plan: the same sums, in the same order, as evaluateModulation.
// Each destination's sums in either table take their slots in slot order, so summing the two
// kinds of slot one after the other leaves every sum as summing them in turn does; a total
// that only envelope slots feed is never -0 (its sum started at +0), so adding the block
// total's +0 to it would leave it as it is.
inline void applyModulation(const ModulationPlan& plan, const ModSourceTable& sources, ModulationTotals& t) {
    // The start's sums are 0: set, not copied.
    static_assert(offsetof(ModulationTotals, blockTotals) == sizeof t.totals);
    static_assert(offsetof(ModulationTotals, envelopeNeeded) == sizeof t.totals + sizeof t.blockTotals);
    zeroSums(t);
    memcpy(&t.envelopeNeeded, &plan.start.envelopeNeeded, sizeof t - offsetof(ModulationTotals, envelopeNeeded));
    for (int k = 0; k < plan.blockCount; ++k)
        t.blockTotals[plan.destination[k]] += sources[plan.source[k]] * plan.amount[k];
    for (int k = 0; k < t.envSlotCount; ++k)
        t.totals[t.envSlotDestination[k]] += sources[t.envSlotSource[k]] * t.envSlotAmount[k];
    for (int k = 0; k < plan.fedCount; ++k) t.totals[plan.fed[k]] += t.blockTotals[plan.fed[k]];
}

// The whole evaluation at the start of a word (or at note-on) for row `row`.
void evaluateModulation(const ModulationModule& module, int row, const ModSourceTable& sources,
                        ModulationTotals& out);

// The refresh on a tick: block totals plus the envelope-driven slots from the new levels.
// Only the destinations of envelope-driven slots move: every other total is its block total
// already (0 + x is x bit for bit, as a sum of block totals from +0 is never -0).
inline void refreshModulation(const ModSourceTable& sources, ModulationTotals& t) {
    for (int k = 0; k < t.envSlotCount; ++k) t.totals[t.envSlotDestination[k]] = t.blockTotals[t.envSlotDestination[k]];
    for (int k = 0; k < t.envSlotCount; ++k)
        t.totals[t.envSlotDestination[k]] += sources[t.envSlotSource[k]] * t.envSlotAmount[k];
}

}  // namespace velmora
