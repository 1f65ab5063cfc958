// The view of a sample that the audio thread plays during one block.
#pragma once

#include <cstdint>

#include "samples/sample_frames.h"

namespace velmora {

struct LoopPoints {
    int32_t flag = 0;    // 1: playback loops from end back to start
    double start = 0.0;  // frames
    double end = 0.0;    // frames; the end of playback; 0 after an unload
};

// Immutable once published. data holds frameCount samples of bytesPerSample bytes followed
// by at least one zero sample, so frame i + 1 may be read as the partner of every frame
// i < frameCount. An empty sample has no data, frame count 0 and loop end 0. Loops always
// satisfy 0 <= start < end <= frameCount when flag is 1, and end <= frameCount otherwise.
struct PlayableSample {
    const uint8_t* data = nullptr;
    uint32_t frameCount = 0;
    int32_t bitsPerSample = 0;
    int32_t bytesPerSample = 0;
    double gain = 0.0;
    double sampleRate = 0.0;
    LoopPoints loop;
    // Frames per host frame at the file's own speed (file rate / host rate when
    // published); only the preview sets it.
    double previewIncrement = 0.0;
    // Different for every publication of one SamplePlayback.
    uint64_t serial = 0;

    // Stored value of frame i (i <= frameCount).
    int32_t frame(uint32_t i) const { return sampleValue(data, bytesPerSample, i); }
};

}  // namespace velmora
