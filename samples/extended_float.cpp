/*
 * Assembles the exponent and two 32-bit mantissa halves from the bytes, then scales each half
 * separately.
 */
#include "samples/extended_float.h"

#include <cmath>

namespace velmora {

double extendedToDouble(const uint8_t bytes[10]) {
    const bool negative = (bytes[0] & 0x80) != 0;
    const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
    const uint32_t hi = uint32_t(bytes[2]) << 24 | uint32_t(bytes[3]) << 16 | uint32_t(bytes[4]) << 8 | bytes[5];
    const uint32_t lo = uint32_t(bytes[6]) << 24 | uint32_t(bytes[7]) << 16 | uint32_t(bytes[8]) << 8 | bytes[9];
    double value;
    if (exponent == 0 && hi == 0 && lo == 0) {
        value = 0.0;
    } else if (exponent == 0x7FFF) {
        value = HUGE_VAL;
    } else {
        // For 44100 the exponent is 16398 and hi is 0xAC440000, so hi * 2^-16 gives 44100 and lo
        // adds 0.
        value = std::ldexp(double(hi), exponent - 16414) + std::ldexp(double(lo), exponent - 16446);
    }
    return negative ? -value : value;
}

}  // namespace velmora
