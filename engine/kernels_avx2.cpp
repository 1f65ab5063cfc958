// The AVX2 kernel path: four voices in the lanes of 256-bit registers. Built with -mavx2 and
// without contraction into fused multiply-adds, so every lane rounds as the portable path does.
#define VELMORA_KERNEL_ISA avx2
#include "engine/word_kernel.h"
#include "engine/kernel_table.h"

namespace velmora::kernel::avx2 {

RunFn loop(int, Gen g, int stageIndex, Mix x) { return loopOf<4>(g, stageIndex, x); }

}  // namespace velmora::kernel::avx2
