#include "samples/sample_peaks.h"

#include <cmath>

#include "samples/sample_frames.h"

namespace velmora {

namespace {

// trunc(v) as a signed 16-bit number (the low 16 bits of the whole number).
int32_t truncTo16(double v) {
    if (!(v == v)) return 0;
    const double t = std::trunc(std::fmod(v, 65536.0));
    return int16_t(uint16_t(int32_t(t)));
}

}  // namespace

void buildPeaks(const SampleSlot& slot, int columns, int scale, int32_t* peaks) {
    if (columns <= 0 || peaks == nullptr) return;
    const uint32_t frames = slot.data != nullptr ? slot.frameCount : 0;
    const uint32_t k = frames < uint32_t(columns) ? 1 : frames / uint32_t(columns);
    const double factor = slot.gain * double(scale);
    for (int j = 0; j < columns; ++j) {
        int32_t hi = 0;
        int32_t lo = 0;
        const uint64_t first = uint64_t(j) * k;
        for (uint64_t i = first; i < first + k && i < frames; ++i) {
            const int32_t s = sampleValue(slot.data, slot.bytesPerSample, uint32_t(i));
            if (s > hi) hi = s;
            else if (s < lo) lo = s;
        }
        // Computed in 64 bits: a wrapped (negative) highest value must not overflow.
        peaks[j] = int32_t(int64_t(truncTo16(lo * factor)) * 65536 + truncTo16(hi * factor));
    }
}

}  // namespace velmora
