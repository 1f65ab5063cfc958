/*
 * Assembles WAV and AIFF test files in memory as byte vectors, working from the inside out.
 * Integer writers and text() produce fields, the body builders join fields, the chunk builders
 * prefix an id and size, and riffFile or formFile wraps the chunks in the outer header. Sample
 * encoders turn integer values into the data bytes that waveFile and aiffFile take. No state is
 * shared, so the same arguments give the same bytes.
 */
#include "tests/samples/sample_file_builder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace velmora::fixtures {

// Takes the left side by value, so a loop that passes std::move(out) appends to the same buffer
// instead of copying it for each sample.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ids passed here must already be four characters long, as in "fmt ", because nothing pads or cuts
// them.
Bytes text(const char* characters) { return Bytes(characters, characters + strlen(characters)); }
// Keeps the low 16 bits, so a negative sample cast to uint32_t keeps its two's complement form: -2
// becomes FE FF.
Bytes le16(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
Bytes le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes be16(uint32_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes zeros(size_t count) { return Bytes(count, 0); }

Bytes riffChunk(const char* id, const Bytes& body) {
    Bytes chunk = text(id) + le32(uint32_t(body.size())) + body;
    // The pad byte stays out of the size field: a 3-byte body declares 3 but takes 12 bytes with
    // its header.
    if (body.size() % 2) chunk.push_back(0);
    return chunk;
}

// Writes the declared size unchecked and adds no pad byte, so a chunk can claim 100 bytes and hold
// 4.
Bytes riffChunkDeclaring(const char* id, uint32_t declaredSize, const Bytes& body) {
    return text(id) + le32(declaredSize) + body;
}

Bytes waveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bits round up to whole bytes: 20-bit stereo gives 2 * 3 = 6 bytes a frame.
    const uint16_t align = uint16_t(channels * ((bits + 7) / 8));
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

Bytes riffFile(const char* form, const Bytes& chunks) {
    // The size counts the 4-byte form type and the chunks, but not the 8 bytes before it.
    return text("RIFF") + le32(uint32_t(4 + chunks.size())) + text(form) + chunks;
}

Bytes waveFile(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data) {
    return riffFile("WAVE", riffChunk("fmt ", waveFormatBody(1, channels, rate, bits)) + riffChunk("data", data));
}

Bytes extended80(double value) {
    Bytes bytes(10, 0);
    // Zero has no leading 1 bit to normalise, so it is written as all zero bits apart from the
    // sign, which -0.0 keeps.
    if (value == 0.0) {
        if (std::signbit(value)) bytes[0] = 0x80;
        return bytes;
    }
    const bool negative = value < 0;
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= mantissa < 1
    const uint64_t bits = uint64_t(std::ldexp(mantissa, 64));
    // frexp's mantissa lies in [0.5, 1) while the format counts from [1, 2), hence the - 1. For
    // 44100 the exponent is 16, so e is 16398 and the bytes are 40 0E AC 44, then six zeros.
    const uint32_t e = uint32_t(exponent - 1 + 16383);
    bytes[0] = uint8_t((negative ? 0x80 : 0) | (e >> 8));
    bytes[1] = uint8_t(e);
    for (int i = 0; i < 8; ++i) bytes[2 + i] = uint8_t(bits >> (56 - 8 * i));
    return bytes;
}

Bytes aiffChunk(const char* id, const Bytes& body) {
    Bytes chunk = text(id) + be32(uint32_t(body.size())) + body;
    if (body.size() % 2) chunk.push_back(0);
    return chunk;
}

Bytes aiffChunkDeclaring(const char* id, uint32_t declaredSize, const Bytes& body) {
    return text(id) + be32(declaredSize) + body;
}

Bytes commonBody(int16_t channels, uint32_t frames, int16_t bits, const Bytes& rate, const char* compression) {
    Bytes body = be16(uint16_t(channels)) + be32(frames) + be16(uint16_t(bits)) + rate;
    if (compression != nullptr) body = body + text(compression) + Bytes{0, 0};  // empty pascal name, padded
    return body;
}

// The filler has the length the offset field declares, so data starts exactly where a reader that
// skips offset bytes will look.
Bytes soundBody(uint32_t offset, const Bytes& data) { return be32(offset) + be32(0) + zeros(offset) + data; }

Bytes formFile(const char* type, const Bytes& chunks) {
    return text("FORM") + be32(uint32_t(4 + chunks.size())) + text(type) + chunks;
}

Bytes aiffFile(int16_t channels, int16_t bits, double rate, const Bytes& data, const char* compression) {
    const int bytes = (bits + 7) / 8;
    // Channels and bits must be non-zero here. A trailing partial frame isn't counted: 14 bytes of
    // 16-bit stereo give 3 frames.
    const uint32_t frames = uint32_t(data.size() / size_t(bytes * channels));
    const Bytes common = aiffChunk("COMM", commonBody(channels, frames, bits, extended80(rate), compression));
    return formFile(compression != nullptr ? "AIFC" : "AIFF", common + aiffChunk("SSND", soundBody(0, data)));
}

namespace {

// The 3-byte pattern of a sample: 20-bit values are stored left-justified.
uint32_t stored24(int bits, int32_t v) { return bits == 20 ? uint32_t(v) << 4 : uint32_t(v); }

}  // namespace

Bytes waveSamples(int bits, const std::vector<int32_t>& values) {
    Bytes out;
    for (int32_t v : values) {
        // 8-bit WAV is unsigned with silence at 128: -128 becomes 0 and 127 becomes 255.
        if (bits == 8) out.push_back(uint8_t(v + 128));
        else if (bits == 16) out = std::move(out) + le16(uint32_t(v));
        else {
            const uint32_t u = stored24(bits, v);
            out = std::move(out) + Bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16)};
        }
    }
    return out;
}

Bytes aiffSamples(int bits, const std::vector<int32_t>& values) {
    Bytes out;
    for (int32_t v : values) {
        if (bits == 8) out.push_back(uint8_t(v));
        else if (bits == 16) out = std::move(out) + be16(uint32_t(v));
        else {
            const uint32_t u = stored24(bits, v);
            // Only the low 24 bits are written, so a 20-bit -1 becomes FF FF F0.
            out = std::move(out) + Bytes{uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
        }
    }
    return out;
}

Bytes slotSamples(int bits, const std::vector<int32_t>& values) {
    Bytes out;
    for (int32_t v : values) {
        const uint32_t u = uint32_t(v);
        // Unlike the file encoders, this applies no 8-bit offset and no 20-bit shift: a 20-bit -1
        // is FF FF FF, sign-extended through the top four bits.
        if (bits == 8) out.push_back(uint8_t(u));
        else if (bits == 16) out = std::move(out) + le16(u);
        else out = std::move(out) + Bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16)};
    }
    return out;
}

// The first four values are the minimum, the maximum, -1 and 0, so the seed only matters from the
// fifth on. Bits must not exceed 30, or hi - lo + 1 overflows.
std::vector<int32_t> testValues(int bits, size_t n, uint32_t seed) {
    const int32_t lo = -(1 << (bits - 1));
    const int32_t hi = (1 << (bits - 1)) - 1;
    std::vector<int32_t> values;
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) values.push_back(lo);
        else if (i == 1) values.push_back(hi);
        else if (i == 2) values.push_back(-1);
        else if (i == 3) values.push_back(0);
        else {
            state = state * 1664525u + 1013904223u;
            // The remainder spans the whole range: at 8 bits it is 0 to 255, giving -128 to 127.
            values.push_back(lo + int32_t(state % uint32_t(hi - lo + 1)));
        }
    }
    return values;
}

}  // namespace velmora::fixtures
