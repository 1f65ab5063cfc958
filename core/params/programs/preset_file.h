// Preset files in the VST 2.x exchange formats, parameter form, big-endian:
//
//   a program (.fxp)                       a bank (.fxb)
//   offset size field                      offset size field
//        0    4 'CcnK'                          0    4 'CcnK'
//        4    4 bytes after this field          4    4 bytes after this field
//        8    4 'FxCk'                          8    4 'FxBk'
//       12    4 format version (1)             12    4 format version (1; 2 is read too)
//       16    4 plug-in ID 'VEL3'              16    4 plug-in ID 'VEL3'
//       20    4 plug-in version (1)            20    4 plug-in version (1)
//       24    4 parameter count (1870)         24    4 program count (1..33)
//       28   28 program name, zero-padded      28  128 reserved (zeros)
//       56      one float32 per parameter     156      that many programs as above
//
// Every host parameter has its value in a program, so a host's own reader finds the count it
// expects. The keyboard's keys are not part of a program: they are written as 0 (up) and
// ignored when read. Sample paths travel in the values as a program keeps them.
//
// A host's own "save preset" writes the chunk form instead, since the plug-in keeps its state
// as a chunk: 'FPCh' for a program, 'FBCh' for a bank, the same head (the count field is not
// read: the chunk carries its own counts), then at offset 56 (program) or 156 (bank) the
// chunk's byte size and the chunk itself, as the plug-in's getChunk gives it. Both forms are
// read; only the parameter form is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/params/programs/program_bank.h"
#include "core/params/programs/program_chunk.h"

namespace velmora {

constexpr int32_t kPluginUniqueId = int32_t(uint32_t('V') << 24 | uint32_t('E') << 16 | uint32_t('L') << 8 | uint32_t('3'));
constexpr int32_t kPluginVersion = 1;

constexpr size_t kPresetNameSize = 28;
constexpr size_t kProgramFileHeader = 28 + kPresetNameSize;
constexpr size_t kProgramFileSize = kProgramFileHeader + 4 * size_t(kNumParams);
constexpr size_t kBankFileHeader = 28 + 128;
constexpr size_t bankFileSize(int programs) { return kBankFileHeader + size_t(programs) * kProgramFileSize; }
constexpr size_t kMaxPresetFileSize = bankFileSize(kNumPrograms);
// The chunk form of either kind is smaller than its parameter form.
static_assert(kProgramFileHeader + 4 + chunkSize(ChunkKind::Program) <= kProgramFileSize);
static_assert(kBankFileHeader + 4 + chunkSize(ChunkKind::Bank) <= kMaxPresetFileSize);

enum class PresetKind { Program, Bank };

// Writes one program file (kProgramFileSize bytes) and returns its size.
size_t writeProgramFile(unsigned char* out, const ProgramRecord& record);
// Writes the head of a bank of `programs` programs (kBankFileHeader bytes); the programs follow
// it as program files.
size_t writeBankHeader(unsigned char* out, int programs);
// Writes a whole bank of count (1..33) records and returns its size.
size_t writeBankFile(unsigned char* out, const ProgramRecord* records, int count);

enum class PresetFault {
    None,
    Short,        // shorter than its head, or than its sizes say
    NotPreset,    // no 'CcnK' at the start
    OtherKind,    // a bank where a program was asked for, or the other way round
    Unknown,      // 'CcnK' followed by something else
    Version,      // a format version this reader does not know
    OtherPlugin,  // another plug-in's ID
    ParamCount,   // not 1870 parameters
    ProgramCount, // a bank of no programs or more than 33
    Size,         // the stated size differs from what the counts give
    NotNumber,    // a value that is no number
    BadChunk,     // a chunk form whose chunk is not an undamaged one of Velmora's
};

// A preset file checked whole before anything is read from it.
class PresetReader {
public:
    // None when `size` bytes at `data` hold an undamaged file of `kind`.
    PresetFault open(const void* data, size_t size, PresetKind kind);

    int programCount() const { return programs_; }
    // Program i (0 .. programCount() - 1): its stored values and its name (cut to fit).
    void read(int i, ProgramRecord& record) const;

    // Why the last open() refused the file, as one sentence for the user (capacity bytes,
    // always terminated).
    void describe(char* out, size_t capacity) const;

private:
    const unsigned char* data_ = nullptr;
    ChunkReader chunk_;  // the opened chunk, when the file is in the chunk form
    bool chunkForm_ = false;
    int programs_ = 0;
    PresetFault fault_ = PresetFault::None;
    PresetKind kind_ = PresetKind::Program;
    uint32_t found_ = 0;  // the field that did not match, for describe()
};

}  // namespace velmora
