// Builds WAV and AIFF files byte by byte for the tests and the fuzzer's seed corpus, with
// every field under the caller's control (so broken files are as easy as good ones).
#pragma once

#include "tests/support/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::fixtures {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b);
Bytes text(const char* characters);  // the characters, no terminator
Bytes le16(uint32_t v);
Bytes le32(uint32_t v);
Bytes be16(uint32_t v);
Bytes be32(uint32_t v);
Bytes zeros(size_t count);

// --- RIFF WAVE ---

// id, size (declared; by default the body's size), body, and a pad byte when the body's size is odd.
Bytes riffChunk(const char* id, const Bytes& body);
Bytes riffChunkDeclaring(const char* id, uint32_t declaredSize, const Bytes& body);
// The 16 bytes of a "fmt " chunk body.
Bytes waveFormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
// "RIFF", size, form type, chunks.
Bytes riffFile(const char* form, const Bytes& chunks);
Bytes waveFile(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data);

// --- AIFF / AIFF-C ---

Bytes extended80(double value);
Bytes aiffChunk(const char* id, const Bytes& body);
Bytes aiffChunkDeclaring(const char* id, uint32_t declaredSize, const Bytes& body);
// COMM body; compression null for AIFF, else the 4-character type (AIFF-C) and an empty name.
Bytes commonBody(int16_t channels, uint32_t frames, int16_t bits, const Bytes& rate, const char* compression);
// SSND body: offset, block size 0, offset bytes of filler, data.
Bytes soundBody(uint32_t offset, const Bytes& data);
// "FORM", size, type, chunks.
Bytes formFile(const char* type, const Bytes& chunks);
Bytes aiffFile(int16_t channels, int16_t bits, double rate, const Bytes& data, const char* compression = nullptr);

// --- Samples ---

// Values as the file stores them (WAV: 8-bit unsigned, little-endian; AIFF: big-endian; 20
// bits left-justified in 3 bytes in both).
Bytes waveSamples(int bits, const std::vector<int32_t>& values);
Bytes aiffSamples(int bits, const std::vector<int32_t>& values);
// The slot's form: signed little-endian, 20 bits right-justified.
Bytes slotSamples(int bits, const std::vector<int32_t>& values);
// A pattern of n values that uses the full range of the depth, sign changes included.
std::vector<int32_t> testValues(int bits, size_t n, uint32_t seed = 1);

// --- Files ---

using velmora::test::TempFolder;

}  // namespace velmora::fixtures
