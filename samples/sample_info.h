// The line of the signal view that describes the loaded sample.
#pragma once

#include <cstddef>

#include "samples/sample_slot.h"

namespace velmora {

// "<bits>-bit, <rate>Hz, " (rate truncated to whole Hz) followed by "Left" for c = 0,
// "Right" for c = 1 and "Mono" otherwise; cut to capacity.
void sampleInfoText(const SampleSlot& slot, char* text, size_t capacity, int c);

}  // namespace velmora
