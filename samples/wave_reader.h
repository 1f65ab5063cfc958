// The RIFF WAVE reader for integer PCM data of 8, 16, 20 or 24 bits, in two steps. Every
// failure returns false with its text in the slot's error text; the loader closes the file.
#pragma once

#include <cstdint>

#include "samples/sample_slot.h"

namespace velmora {

// Header step: opens path, finds the "fmt " chunk (kept as the slot's format) and the
// "data" chunk, in any order and with any chunks between them. On success the file stays
// open at the first data byte and the slot's data size is the "data" chunk's size.
bool openWave(SampleSlot& slot, const char* path);

// Data step: reads the slot's data size bytes into buffer and closes the file; then 8-bit
// samples become signed (add 128) and 20-bit samples, stored left-justified, are shifted
// right by 4 with their sign. 16- and 24-bit data stay as read.
bool readWaveData(SampleSlot& slot, uint8_t* buffer);

}  // namespace velmora
