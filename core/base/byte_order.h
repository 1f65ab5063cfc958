// 32-bit numbers and floats stored in a fixed byte order, so that files and chunks read the same
// on every platform: Bytes<ByteOrder::Big>::putU32(out, v) and the like.
#pragma once

#include <cstdint>
#include <cstring>

namespace velmora {

enum class ByteOrder { Big, Little };

template <ByteOrder Order>
struct Bytes {
    static void putU32(unsigned char* out, uint32_t v) {
        for (int b = 0; b < 4; ++b) out[b] = uint8_t(v >> shift(b));
    }

    static uint32_t getU32(const unsigned char* in) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= uint32_t(in[b]) << shift(b);
        return v;
    }

    static void putFloat(unsigned char* out, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        putU32(out, bits);
    }

    static float getFloat(const unsigned char* in) {
        const uint32_t bits = getU32(in);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    // The shift of byte b (0 = first in memory).
    static constexpr int shift(int b) { return Order == ByteOrder::Big ? 24 - 8 * b : 8 * b; }
};

}  // namespace velmora
