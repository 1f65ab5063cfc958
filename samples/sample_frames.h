// Reading one stored sample (signed little-endian integers of 1, 2 or 3 bytes) and reducing
// its bit depth.
#pragma once

#include <cstdint>

namespace velmora {

// Sample i of data with bytesPerSample bytes per sample (1, 2, or 3 for every other value).
inline int32_t sampleValue(const uint8_t* data, int32_t bytesPerSample, uint32_t i) {
    if (bytesPerSample == 1) return int8_t(data[i]);
    if (bytesPerSample == 2) {
        const uint8_t* s = data + 2 * uint64_t(i);
        return int16_t(uint16_t(s[0] | s[1] << 8));
    }
    const uint8_t* s = data + 3 * uint64_t(i);
    const int32_t v = int32_t(uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16);
    return (v & 0x800000) ? v - 0x1000000 : v;
}

// s with its n lowest bits cleared toward zero: sign(s) * ((|s| >> n) << n); the "sample"
// generator's bit-depth reduction.
inline int32_t reduceSampleBits(int32_t s, int n) {
    if (n <= 0) return s;
    if (n >= 31) return 0;
    return s < 0 ? -((-s >> n) << n) : (s >> n) << n;
}

}  // namespace velmora
