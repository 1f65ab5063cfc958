// One sample in the form the engine plays: signed little-endian integers of one to three
// bytes, 20-bit samples right-justified in three bytes. The readers fill a slot in two steps
// (header, then data); the loader turns the result into the slot's playable fields.
#pragma once

#include <cstdint>

#include "samples/sample_file.h"

namespace velmora {

constexpr int kSampleErrorTextSize = 256;
constexpr int kSamplePathSize = 512;  // paths are at most 511 characters

// Zero bytes that follow the samples in every data buffer: one frame of up to three bytes,
// read as the partner of the last frame, and one spare byte.
constexpr uint32_t kSampleTailBytes = 4;

// What a reader's header step found. WAVE files fill every field from their "fmt " chunk;
// AIFF files fill channels, sample rate and bits only.
struct SampleFormat {
    uint16_t formatTag = 0;
    int32_t channels = 0;       // unsigned 16-bit in WAVE, signed 16-bit in AIFF
    double sampleRate = 0.0;    // whole Hz; an AIFF rate can be anything, even infinite
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    int32_t bitsPerSample = 0;
};

struct SampleSlot {
    SampleSlot() = default;
    ~SampleSlot();  // releases both buffers and closes the file
    SampleSlot(const SampleSlot&) = delete;
    SampleSlot& operator=(const SampleSlot&) = delete;

    // Number of samples in the data; after a two-channel file has been reduced to one
    // channel, the number of frames.
    uint32_t frameCount = 0;
    // frameCount samples of bytesPerSample bytes, then kSampleTailBytes or more zero bytes
    // (malloc'd; null when empty).
    uint8_t* data = nullptr;
    // The buffer the last load replaced; released at the start of the next load.
    uint8_t* retiredData = nullptr;
    char errorText[kSampleErrorTextSize] = {};
    int32_t bitsPerSample = 0;   // 8, 16, 20 or 24
    int32_t channels = 0;        // 1 or 2 as read; 1 after channel reduction
    int32_t bytesPerSample = 0;  // (bits + 4) div 8
    double gain = 0.0;           // 1 / 2^(bits - 1)
    double sampleRate = 0.0;     // Hz

    // Reader fields: valid between a header step and the end of the load.
    SampleFormat format;
    uint32_t dataSize = 0;  // bytes of sample data the data step reads
    SampleFile file;
};

// Writes text into the slot's error text (cut to fit).
void setSampleError(SampleSlot& slot, const char* text);

// Closes the slot's file, if open.
void closeSampleFile(SampleSlot& slot);

}  // namespace velmora
