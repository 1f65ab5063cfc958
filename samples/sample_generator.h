// The "sample" generator's reading of a sample at a fractional frame position, with its
// bit-depth reduction. The engine's per-sample loop calls sampleOutput with i = floor(phase)
// and frac = phase - i; since the phase stays below the cycle length (the loop end, never
// beyond the frame count), i < frameCount, and frame i + 1 is at worst the zero frame
// that follows the data.
#pragma once

#include <cstdint>

#include "samples/playable_sample.h"

namespace velmora {

// s with its n lowest bits cleared toward zero: sign(s) * ((|s| >> n) << n).
inline int32_t reduceSampleBits(int32_t s, int n) {
    if (n <= 0) return s;
    if (n >= 31) return 0;
    return s < 0 ? -((-s >> n) << n) : (s >> n) << n;
}

// ((1 - frac) * s0 + frac * s1) * gain, with s0 = frame i and s1 = frame i + 1, each
// reduced by reduceBits bits (trunc of the shape value; 0 or less: none). Needs i < frameCount.
inline double sampleOutput(const PlayableSample& sample, uint32_t i, double frac, int reduceBits) {
    const int32_t s0 = reduceSampleBits(sample.frame(i), reduceBits);
    const int32_t s1 = reduceSampleBits(sample.frame(i + 1), reduceBits);
    return ((1.0 - frac) * s0 + frac * s1) * sample.gain;
}

}  // namespace velmora
