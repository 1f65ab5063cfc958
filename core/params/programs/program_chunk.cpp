/*
 * Turns program records into a little-endian chunk and back. writeChunk puts down the head and
 * then the programs, with live values standing in for those of the current record.
 * ChunkReader::open checks the head, the sizes and every program before it keeps the pointer, and
 * read then decodes straight from the caller's bytes, so these must stay in place and unchanged
 * while the reader is used.
 */
#include "core/params/programs/program_chunk.h"

#include <cmath>
#include <cstring>

#include "core/base/byte_order.h"

namespace velmora {

namespace {

constexpr unsigned char kMagic[4] = {'V', 'L', 'M', 'C'};

using ChunkBytes = Bytes<ByteOrder::Little>;

// Returns the position just past the name, so that the bank loop can pass it on as the start of
// the next program.
unsigned char* putProgram(unsigned char* out, const float* values, const char* name) {
    for (int k = 0; k < kProgramValues; ++k, out += 4) ChunkBytes::putFloat(out, values[k]);
    memset(out, 0, kProgramNameSize);
    // At most 23 bytes are copied into the zeroed field, which leaves the terminating zero that
    // open demands.
    memcpy(out, name, strnlen(name, kProgramNameSize - 1));
    return out + kProgramNameSize;
}

// A program takes 1737 * 4 + 24 = 6972 bytes, so program 2 starts at 36 + 2 * 6972 = 13980.
const unsigned char* programAt(const unsigned char* data, int i) {
    return data + kChunkHeaderSize + size_t(i) * kChunkProgramSize;
}

}  // namespace

size_t writeChunk(unsigned char* out, ChunkKind kind, const ProgramRecord (&bank)[kNumPrograms], int current,
                  const float (&live)[kProgramValues]) {
    const size_t size = chunkSize(kind);
    memcpy(out, kMagic, sizeof kMagic);
    ChunkBytes::putU32(out + 4, kChunkVersion);
    ChunkBytes::putU32(out + 8, uint32_t(kind));
    ChunkBytes::putU32(out + 12, uint32_t(chunkPrograms(kind)));
    ChunkBytes::putU32(out + 16, kProgramValues);
    ChunkBytes::putU32(out + 20, kGlobalFirst);
    ChunkBytes::putU32(out + 24, kProgramNameSize);
    ChunkBytes::putU32(out + 28, uint32_t(current));
    ChunkBytes::putU32(out + 32, uint32_t(size));

    // The current program as a program change leaves its record: live values where they differ.
    float stored[kProgramValues];
    // current indexes the bank unchecked, for both kinds, so it must be 0..32.
    const ProgramRecord& record = bank[current];
    for (int k = 0; k < kProgramValues; ++k) stored[k] = live[k] != record.values[k] ? live[k] : record.values[k];

    unsigned char* p = out + kChunkHeaderSize;
    if (kind == ChunkKind::Program) {
        putProgram(p, stored, record.name);
        return size;
    }
    for (int i = 0; i < kNumPrograms; ++i) p = putProgram(p, i == current ? stored : bank[i].values, bank[i].name);
    return size;
}

bool ChunkReader::open(const void* data, size_t size, ChunkKind kind) {
    // Cleared first, so a refused chunk leaves the reader empty and read does nothing, even after
    // an earlier success.
    data_ = nullptr;
    programs_ = 0;
    current_ = -1;
    const auto* in = static_cast<const unsigned char*>(data);
    if (!in || size < kChunkHeaderSize || memcmp(in, kMagic, sizeof kMagic) != 0) return false;
    if (ChunkBytes::getU32(in + 4) != kChunkVersion || ChunkBytes::getU32(in + 8) != uint32_t(kind)) return false;
    if (ChunkBytes::getU32(in + 12) != uint32_t(chunkPrograms(kind)) || ChunkBytes::getU32(in + 16) != uint32_t(kProgramValues) ||
        ChunkBytes::getU32(in + 20) != uint32_t(kGlobalFirst) || ChunkBytes::getU32(in + 24) != uint32_t(kProgramNameSize))
        return false;
    const int32_t current = int32_t(ChunkBytes::getU32(in + 28));
    if (current < 0 || current >= kNumPrograms) return false;
    // The stated size must be the size the counts give, and all of it must be there.
    if (ChunkBytes::getU32(in + 32) != chunkSize(kind) || size < chunkSize(kind)) return false;

    // The size check above keeps these reads within the caller's buffer.
    for (int i = 0; i < chunkPrograms(kind); ++i) {
        const unsigned char* p = programAt(in, i);
        for (int k = 0; k < kProgramValues; ++k)
            if (std::isnan(ChunkBytes::getFloat(p + 4 * k))) return false;
        if (!memchr(p + 4 * kProgramValues, 0, kProgramNameSize)) return false;
    }
    data_ = in;
    programs_ = chunkPrograms(kind);
    current_ = current;
    return true;
}

void ChunkReader::read(int i, ProgramRecord& record) const {
    // For an index out of range the record stays untouched.
    if (!data_ || i < 0 || i >= programs_) return;
    const unsigned char* p = programAt(data_, i);
    for (int k = 0; k < kProgramValues; ++k) record.values[k] = ChunkBytes::getFloat(p + 4 * k);
    memset(record.name, 0, sizeof record.name);
    memcpy(record.name, p + 4 * kProgramValues, strnlen(reinterpret_cast<const char*>(p + 4 * kProgramValues), kProgramNameSize));
}

}  // namespace velmora
