// The AIFF and AIFF-C (uncompressed) reader, in two steps. All numbers in the file are
// big-endian; samples are two's complement, most significant byte first, 20-bit samples
// left-justified in three bytes. Every failure returns false with its text in the slot's
// error text; the loader closes the file.
#pragma once

#include <cstdint>

#include "samples/sample_slot.h"

namespace velmora {

// Header step: opens path, walks the chunks of the "FORM" for "COMM" (channels, frames,
// bits, rate; a later one replaces an earlier one) and "SSND" (where the data starts). On
// success the file stands at the first data byte and the slot's format holds channels,
// whole-Hz rate and bits; data size = frames x channels x bytes per sample, computed in
// 64 bits, refused above 4294967295, and cut to what the "SSND" chunk holds after its offset.
bool openAiff(SampleSlot& slot, const char* path);

// Data step: reads the slot's data size bytes into buffer in the slot's little-endian form
// (whole samples only) and closes the file.
bool readAiffData(SampleSlot& slot, uint8_t* buffer);

}  // namespace velmora
