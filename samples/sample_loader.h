// Reads a WAV or AIFF file into a sample slot.
#pragma once

#include "samples/sample_slot.h"

namespace velmora {

// Reads path into slot: names ending in ".wav" (any case) go to the WAV reader, all others
// to the AIFF reader. Refused (false, the reason in the slot's error text, the slot's
// sample as it was): files the reader refuses, channel counts other than 1 and 2, bit
// depths other than 8, 16, 20 and 24, data of less than one whole frame, sample rates that
// are not finite or lie outside 1..4294967295 Hz, data that the file cannot hold, and
// buffers that cannot be allocated.
// On success the slot's data is the new buffer, the previous one its retired data (the one
// retired before is released at the start of the load), and the format fields describe it.
bool loadSample(SampleSlot& slot, const char* path);

}  // namespace velmora
