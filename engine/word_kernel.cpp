/*
 * Builds a table of loop pairs at compile time, one for each generator, stage set and interaction,
 * from which select() picks by index at run time.
 */
#include "engine/word_kernel.h"

#include <utility>

namespace velmora::kernel {

namespace {

constexpr uint32_t kStageSets[] = {stages::kModulator, stages::kChained,    stages::kOut,      stages::kChainThrough,
                                   stages::kChainOut,  stages::kFilterOnly, stages::kFilterOut};
constexpr int kGens = 7, kStages = 7, kMixes = 4;

template <int G, int S, int X>
constexpr Loops entry() {
    return {&run<Gen(G), kStageSets[S], Mix(X)>, &runPair<Gen(G), kStageSets[S], Mix(X)>};
}

template <int... I>
constexpr auto buildTable(std::integer_sequence<int, I...>) {
    struct Table {
        Loops fn[kGens * kStages * kMixes];
    };
    // Interaction varies fastest and generator slowest, matching select(): Saw, kOut and Ring,
    // each 2, give (2 * 7 + 2) * 4 + 2 = 66, which splits back into 2, 2 and 2.
    return Table{{entry<I / (kStages * kMixes), (I / kMixes) % kStages, I % kMixes>()...}};
}

constexpr auto kTable = buildTable(std::make_integer_sequence<int, kGens * kStages * kMixes>{});

int stageIndex(uint32_t bits) {
    for (int s = 0; s < kStages; ++s)
        if (kStageSets[s] == bits) return s;
    return -1;
}

}  // namespace

Loops select(Gen g, uint32_t stageBits, Mix x) {
    const int s = stageIndex(stageBits & route::kStageMask);
    if (s < 0) return {nullptr, nullptr};
    // Without a generator stage neither g nor x matters, so such words share one entry per stage
    // set.
    if (!(stageBits & route::kGenerator)) {
        g = Gen::Off;
        x = Mix::None;
    }
    return kTable.fn[(int(g) * kStages + s) * kMixes + int(x)];
}

}  // namespace velmora::kernel
