/*
 * Reads chunk headers and moves between chunks by offsets computed from them. The functions share
 * the file's position: riffDescend reads wherever the file stands, riffFind starts its search
 * there, and riffAscend uses only the chunk it is given. Failures come back as codes rather than
 * texts.
 */
#include "samples/riff_walker.h"

#include "samples/file_error_text.h"

namespace velmora {

namespace {

uint32_t littleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int shortReadCode(const SampleFile& file) { return file.failed() ? kFileCannotRead : kFileChunkNotFound; }

// Reads id and size at the current position.
int readHeader(SampleFile& file, RiffChunk& chunk) {
    // Taken before the read, which moves the position past the header.
    const uint64_t start = file.position();
    uint8_t header[8];
    if (file.read(header, sizeof header) != sizeof header) return shortReadCode(file);
    chunk.id = littleEndian32(header);
    chunk.size = littleEndian32(header + 4);
    chunk.formType = 0;
    chunk.dataOffset = start + 8;
    return kFileNoError;
}

}  // namespace

int riffDescend(SampleFile& file, RiffChunk& chunk) {
    if (!file.isOpen()) return kFileInvalidHandle;
    const int code = readHeader(file, chunk);
    if (code != kFileNoError) return code;
    // The form type counts as part of the chunk's size, so dataOffset stays in front of it and
    // end() remains correct.
    if (chunk.id == riffCode("RIFF") || chunk.id == riffCode("LIST")) {
        uint8_t form[4];
        if (file.read(form, sizeof form) != sizeof form) return shortReadCode(file);
        chunk.formType = littleEndian32(form);
    }
    return kFileNoError;
}

int riffFind(SampleFile& file, const RiffChunk& parent, uint32_t id, RiffChunk& chunk) {
    if (!file.isOpen()) return kFileInvalidHandle;
    const uint64_t limit = parent.end();
    uint64_t position = file.position();
    // The first test keeps the unsigned subtraction from wrapping; the second requires room for a
    // whole header.
    while (position < limit && limit - position >= 8) {
        if (!file.seek(position)) return kFileCannotSeek;
        RiffChunk candidate;
        const int code = readHeader(file, candidate);
        if (code != kFileNoError) return code;
        if (candidate.id == id) {
            chunk = candidate;
            return kFileNoError;
        }
        // A chunk at 12 with size 5 has its data at 20, so the next one starts at 20 + 5 + 1 = 26.
        const uint64_t next = candidate.next();
        if (next <= position) break;  // cannot happen with 64-bit positions; kept as the walk's guard
        position = next;
    }
    return kFileChunkNotFound;
}

int riffAscend(SampleFile& file, const RiffChunk& chunk) {
    if (!file.isOpen()) return kFileInvalidHandle;
    return file.seek(chunk.next()) ? kFileNoError : kFileCannotSeek;
}

}  // namespace velmora
