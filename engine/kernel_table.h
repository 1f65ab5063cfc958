// The table of a kernel path's loops for one number of lanes: one per generator variant, stage
// set and interaction. Included after word_kernel.h by each path's translation unit.
#pragma once

#include <utility>

namespace velmora::kernel::VELMORA_KERNEL_ISA {

constexpr int kGens = 7, kMixes = 4;

// A stage set without a generator runs the same loop whatever the generator variant and the
// interaction (select asks for Off and None there): one loop serves every entry of it.
template <int N, int G, int S, int X>
constexpr RunFn entry() {
    constexpr uint32_t kStages = stages::kSets[S];
    if constexpr ((kStages & route::kGenerator) == 0) return &run<N, Gen::Off, kStages, Mix::None>;
    else return &run<N, Gen(G), kStages, Mix(X)>;
}

template <int N, int... I>
constexpr auto buildTable(std::integer_sequence<int, I...>) {
    struct Table {
        RunFn fn[kGens * stages::kCount * kMixes];
    };
    return Table{{entry<N, I / (stages::kCount * kMixes), (I / kMixes) % stages::kCount, I % kMixes>()...}};
}

template <int N>
constexpr auto kTable = buildTable<N>(std::make_integer_sequence<int, kGens * stages::kCount * kMixes>{});

// stageIndex: the stage set's place in stages::kSets.
template <int N>
RunFn loopOf(Gen g, int stageIndex, Mix x) {
    return kTable<N>.fn[(int(g) * stages::kCount + stageIndex) * kMixes + int(x)];
}

}  // namespace velmora::kernel::VELMORA_KERNEL_ISA
