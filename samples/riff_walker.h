// Walks the chunks of a RIFF file: each chunk is a 4-character id, a little-endian 32-bit
// size and that many bytes, plus a pad byte when the size is odd. "RIFF" and "LIST" chunks
// start with a 4-character form type. Results are the codes of file_error_text.h.
//
// Positions are 64-bit, so no chunk size can wrap a position around; every step of a search
// moves forward, and a search never leaves the chunk it searches.
#pragma once

#include <cstdint>

#include "samples/sample_file.h"

namespace velmora {

// A 4-character code as a number, first character in the low byte (the order of the file).
constexpr uint32_t riffCode(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;    // "RIFF" and "LIST" only
    uint64_t dataOffset = 0;  // first byte after the size field (the form type, if any)

    // First byte after the chunk's data and its pad byte.
    uint64_t next() const { return dataOffset + size + (size & 1u); }
    // First byte after the chunk's data.
    uint64_t end() const { return dataOffset + size; }
};

// Reads the chunk header at the current position (and the form type of "RIFF" and "LIST").
// Afterwards the file stands at the chunk's data, after the form type.
int riffDescend(SampleFile& file, RiffChunk& chunk);

// Searches parent's data, from the current position on, for a chunk with this id. On
// success the file stands at the found chunk's first data byte. A chunk that starts beyond
// the parent's end, or whose header cannot be read, ends the search: kFileChunkNotFound.
int riffFind(SampleFile& file, const RiffChunk& parent, uint32_t id, RiffChunk& chunk);

// Moves to the byte after the chunk and its pad byte.
int riffAscend(SampleFile& file, const RiffChunk& chunk);

}  // namespace velmora
