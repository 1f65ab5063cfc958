// The state chunk a host saves for the instance: the whole bank or one program, as exact
// values. Hosts that keep parameter values within 0..1 lose every hidden value, menu entry and
// sample path character above 1; the chunk carries them all bit for bit.
//
// Layout, every field little-endian whatever the machine, so the Windows and Linux builds read
// each other's chunks:
//
//   offset  size  field
//        0     4  magic "VLMC"
//        4     4  uint32 format version (1)
//        8     4  uint32 kind: 0 the bank, 1 one program
//       12     4  uint32 program count: 33 for the bank, 1 for a program
//       16     4  uint32 values per program (1737)
//       20     4  uint32 parameter of the first value (133)
//       24     4  uint32 bytes per name (24)
//       28     4  int32  current program (0..32): the program a bank makes live; the program a
//                        program chunk was taken from (it loads into the current program)
//       32     4  uint32 byte size of the whole chunk
//       36        per program: its values as IEEE float32, then its name, zero-terminated
//                 within its bytes and padded with zeros
//
// A chunk is read only when every field matches what this plug-in keeps and every value is a
// number; anything else is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/params/programs/program_bank.h"

namespace velmora {

enum class ChunkKind : uint32_t { Bank = 0, Program = 1 };

constexpr uint32_t kChunkVersion = 1;
constexpr size_t kChunkHeaderSize = 36;
constexpr size_t kChunkProgramSize = size_t(kProgramValues) * 4 + kProgramNameSize;

constexpr int chunkPrograms(ChunkKind kind) { return kind == ChunkKind::Bank ? kNumPrograms : 1; }
constexpr size_t chunkSize(ChunkKind kind) { return kChunkHeaderSize + size_t(chunkPrograms(kind)) * kChunkProgramSize; }
constexpr size_t kMaxChunkSize = chunkSize(ChunkKind::Bank);

// Writes a chunk of `kind` into `out` (chunkSize(kind) bytes) and returns its size: every record
// of the bank, or the record `current` alone. The record `current` is written with the live
// values where they differ from it, as a program change stores them back; the bank itself is
// not changed.
size_t writeChunk(unsigned char* out, ChunkKind kind, const ProgramRecord (&bank)[kNumPrograms], int current,
                  const float (&live)[kProgramValues]);

// A chunk that was checked whole before anything is read from it.
class ChunkReader {
public:
    // True when `size` bytes at `data` hold an undamaged chunk of `kind`.
    bool open(const void* data, size_t size, ChunkKind kind);

    int programCount() const { return programs_; }
    int current() const { return current_; }
    // Program `i` of the chunk (0 .. programCount() - 1), values and name.
    void read(int i, ProgramRecord& record) const;

private:
    const unsigned char* data_ = nullptr;
    int programs_ = 0;
    int current_ = -1;
};

}  // namespace velmora
