// A row's sample as the engine plays it during one block: immutable while the block renders.
// It is a copy of the published view, not a pointer to it: note-ons between blocks read its
// bit depth after the view itself may have been freed. Its data pointer is valid only inside
// the block it was taken for.
#pragma once

#include <cstdint>

namespace velmora {

struct SampleView {
    const uint8_t* data = nullptr;  // signed little-endian integers, bytesPerSample each
    uint32_t frames = 0;
    int bits = 16;                  // 8, 16, 20 or 24
    int bytesPerSample = 2;
    double gain = 0.0;              // turns a stored integer into -1..1
    double sampleRate = 44100.0;
    bool loop = false;
    double loopStart = 0.0;
    double loopEnd = 0.0;           // end of playback in frames; 0 when nothing plays
};

}  // namespace velmora
