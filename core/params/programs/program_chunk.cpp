#include "core/params/programs/program_chunk.h"

#include <cmath>
#include <cstring>

namespace velmora {

namespace {

constexpr unsigned char kMagic[4] = {'V', 'L', 'M', 'C'};

void putU32(unsigned char* out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out[b] = uint8_t(v >> (8 * b));
}

uint32_t getU32(const unsigned char* in) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= uint32_t(in[b]) << (8 * b);
    return v;
}

void putFloat(unsigned char* out, float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}

float getFloat(const unsigned char* in) {
    const uint32_t bits = getU32(in);
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

unsigned char* putProgram(unsigned char* out, const float* values, const char* name) {
    for (int k = 0; k < kProgramValues; ++k, out += 4) putFloat(out, values[k]);
    memset(out, 0, kProgramNameSize);
    memcpy(out, name, strnlen(name, kProgramNameSize - 1));
    return out + kProgramNameSize;
}

const unsigned char* programAt(const unsigned char* data, int i) {
    return data + kChunkHeaderSize + size_t(i) * kChunkProgramSize;
}

}  // namespace

size_t writeChunk(unsigned char* out, ChunkKind kind, const ProgramRecord (&bank)[kNumPrograms], int current,
                  const float (&live)[kProgramValues]) {
    const size_t size = chunkSize(kind);
    memcpy(out, kMagic, sizeof kMagic);
    putU32(out + 4, kChunkVersion);
    putU32(out + 8, uint32_t(kind));
    putU32(out + 12, uint32_t(chunkPrograms(kind)));
    putU32(out + 16, kProgramValues);
    putU32(out + 20, kGlobalFirst);
    putU32(out + 24, kProgramNameSize);
    putU32(out + 28, uint32_t(current));
    putU32(out + 32, uint32_t(size));

    // The current program as a program change leaves its record: live values where they differ.
    float stored[kProgramValues];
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
    data_ = nullptr;
    programs_ = 0;
    current_ = -1;
    const auto* in = static_cast<const unsigned char*>(data);
    if (!in || size < kChunkHeaderSize || memcmp(in, kMagic, sizeof kMagic) != 0) return false;
    if (getU32(in + 4) != kChunkVersion || getU32(in + 8) != uint32_t(kind)) return false;
    if (getU32(in + 12) != uint32_t(chunkPrograms(kind)) || getU32(in + 16) != uint32_t(kProgramValues) ||
        getU32(in + 20) != uint32_t(kGlobalFirst) || getU32(in + 24) != uint32_t(kProgramNameSize))
        return false;
    const int32_t current = int32_t(getU32(in + 28));
    if (current < 0 || current >= kNumPrograms) return false;
    // The stated size must be the size the counts give, and all of it must be there.
    if (getU32(in + 32) != chunkSize(kind) || size < chunkSize(kind)) return false;

    for (int i = 0; i < chunkPrograms(kind); ++i) {
        const unsigned char* p = programAt(in, i);
        for (int k = 0; k < kProgramValues; ++k)
            if (std::isnan(getFloat(p + 4 * k))) return false;
        if (!memchr(p + 4 * kProgramValues, 0, kProgramNameSize)) return false;
    }
    data_ = in;
    programs_ = chunkPrograms(kind);
    current_ = current;
    return true;
}

void ChunkReader::read(int i, ProgramRecord& record) const {
    if (!data_ || i < 0 || i >= programs_) return;
    const unsigned char* p = programAt(data_, i);
    for (int k = 0; k < kProgramValues; ++k) record.values[k] = getFloat(p + 4 * k);
    memset(record.name, 0, sizeof record.name);
    memcpy(record.name, p + 4 * kProgramValues, strnlen(reinterpret_cast<const char*>(p + 4 * kProgramValues), kProgramNameSize));
}

}  // namespace velmora
