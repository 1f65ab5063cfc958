/*
 * Packs one channel of interleaved samples in place and halves the frame count.
 */
#include "samples/sample_channels.h"

#include <cstring>

namespace velmora {

void reduceToChannel(SampleSlot& slot, int c) {
    if (slot.channels != 2 || slot.data == nullptr) return;
    const size_t bytes = size_t(slot.bytesPerSample);
    const size_t channel = c == 1 ? 1 : 0;
    const uint32_t frames = slot.frameCount / 2;
    // Ascending order matters: the source index 2i + channel is never below i, so no sample is
    // overwritten before it is read.
    for (uint32_t i = 0; i < frames; ++i)
        memmove(slot.data + i * bytes, slot.data + (2 * size_t(i) + channel) * bytes, bytes);
    memset(slot.data + frames * bytes, 0, kSampleTailBytes);  // fits: the buffer holds the data size + tail
    slot.frameCount = frames;
    slot.channels = 1;
}

}  // namespace velmora
