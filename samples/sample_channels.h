// Reducing a two-channel sample to the one channel a row plays.
#pragma once

#include "samples/sample_slot.h"

namespace velmora {

// Keeps channel c (1 right; every other value left) of a two-channel slot: the samples of
// that channel are packed from the start of the data, frame count = frames, channels = 1,
// and the zero tail follows the last frame again. Does nothing unless the slot holds two
// channels.
void reduceToChannel(SampleSlot& slot, int c);

}  // namespace velmora
