// The portable kernel path: one voice, or two in the lanes of SSE2, the baseline of every
// x86-64 processor and of the i686 build. The reference the wide paths match bit for bit.
#define VELMORA_KERNEL_ISA portable
#include "engine/word_kernel.h"
#include "engine/kernel_table.h"

namespace velmora::kernel::portable {

RunFn loop(int lanes, Gen g, int stageIndex, Mix x) {
    return lanes >= 2 ? loopOf<2>(g, stageIndex, x) : loopOf<1>(g, stageIndex, x);
}

}  // namespace velmora::kernel::portable
