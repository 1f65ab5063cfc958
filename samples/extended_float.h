// The 80-bit IEEE 754 extended float of AIFF sample rates, big-endian: sign and 15-bit
// exponent, then a 64-bit mantissa with an explicit integer bit.
#pragma once

#include <cstdint>

namespace velmora {

// 0 (signed) when exponent and mantissa are 0; the largest double (HUGE_VAL, signed) for the
// exponent 32767; otherwise hi * 2^(e - 16414) + lo * 2^(e - 16446), signed.
double extendedToDouble(const uint8_t bytes[10]);

}  // namespace velmora
