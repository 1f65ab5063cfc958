// The per-column outline of a sample that the signal view draws.
#pragma once

#include <cstdint>

#include "samples/sample_slot.h"

namespace velmora {

// Per column j of columns: the lowest and highest stored value of samples j*k to
// j*k + k - 1 (k = frame count div columns, or 1 when the frame count is smaller; samples
// beyond the data count as 0; both start at 0), scaled by gain x scale and truncated:
// peaks[j] = lowest * 65536 + highest, each as a signed 16-bit number.
void buildPeaks(const SampleSlot& slot, int columns, int scale, int32_t* peaks);

}  // namespace velmora
