// The AVX-512 kernel path: eight voices in the lanes of 512-bit registers (four run the AVX2
// path's loops, which this processor has too). Built with the AVX-512 foundation, doubleword/quadword and vector-length extensions and
// without contraction into fused multiply-adds, so every lane rounds as the portable path does.
#define VELMORA_KERNEL_ISA avx512
#include "engine/word_kernel.h"
#include "engine/kernel_table.h"

namespace velmora::kernel::avx512 {

RunFn loop(int, Gen g, int stageIndex, Mix x) { return loopOf<8>(g, stageIndex, x); }

}  // namespace velmora::kernel::avx512
