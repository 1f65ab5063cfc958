/*
 * Writes and checks preset and bank files in big-endian byte order, and turns checked programs
 * back into records. The writers produce the parameter form: a head, a name and one float per
 * parameter, with a bank being a header followed by whole program files. The reader also accepts
 * the chunk form, which it hands to a ChunkReader. Callers open a buffer first, then read programs
 * by index or ask describe for a sentence about the result.
 */
#include "core/params/programs/preset_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/byte_order.h"

namespace velmora {

namespace {

// The first character takes the highest byte, so a big-endian read of the file gives the same
// number: "CcnK" is 0x43636E4B. The uint8_t casts keep a negative char from spreading its sign
// bits.
constexpr uint32_t tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

constexpr uint32_t kCcnK = tag("CcnK");
// FxCk and FxBk hold plain parameter values, FPCh and FBCh a chunk; the first of each pair is one
// program, the second a bank.
constexpr uint32_t kFxCk = tag("FxCk");
constexpr uint32_t kFxBk = tag("FxBk");
constexpr uint32_t kFPCh = tag("FPCh");
constexpr uint32_t kFBCh = tag("FBCh");

using FileBytes = Bytes<ByteOrder::Big>;

// The fields every file starts with: magic, size, kind, version, ID, plug-in version, count.
void putHead(unsigned char* out, size_t size, uint32_t kind, uint32_t count) {
    FileBytes::putU32(out, kCcnK);
    // The size field leaves out the magic and itself, 4 bytes each.
    FileBytes::putU32(out + 4, uint32_t(size - 8));
    FileBytes::putU32(out + 8, kind);
    FileBytes::putU32(out + 12, 1);
    FileBytes::putU32(out + 16, uint32_t(kPluginUniqueId));
    FileBytes::putU32(out + 20, uint32_t(kPluginVersion));
    FileBytes::putU32(out + 24, count);
}

// Checks a whole file in the chunk form (size bytes at p, its kind and magic already checked):
// the version, the ID, the sizes, then the chunk behind its head, which opens into `chunk`.
PresetFault checkChunkFile(const unsigned char* p, size_t size, size_t head, ChunkKind kind, ChunkReader& chunk,
                           uint32_t& found) {
    if (size < head + 4) return PresetFault::Short;
    // found keeps the field under test, so a failed check leaves its number behind for describe.
    found = FileBytes::getU32(p + 12);
    if (found != 1 && !(kind == ChunkKind::Bank && found == 2)) return PresetFault::Version;
    if ((found = FileBytes::getU32(p + 16)) != uint32_t(kPluginUniqueId)) return PresetFault::OtherPlugin;
    const uint64_t chunkBytes = FileBytes::getU32(p + head);
    // Added in 64 bits, so a length near 0xFFFFFFFF gives a huge total instead of wrapping round
    // to a small one.
    const uint64_t whole = head + 4 + chunkBytes;
    if ((found = FileBytes::getU32(p + 4)) != whole - 8) return PresetFault::Size;
    if (size < whole) return PresetFault::Short;
    // Bytes left over after the chunk are a fault too; found then carries the real size.
    if (size != whole) return found = uint32_t(size), PresetFault::Size;
    if (!chunk.open(p + head + 4, size_t(chunkBytes), kind)) return PresetFault::BadChunk;
    return PresetFault::None;
}

// Checks one program file at p (size bytes available) up to its kind.
PresetFault checkProgramHead(const unsigned char* p, size_t size, uint32_t& found) {
    if (size < 4) return PresetFault::Short;
    // The magic is tested before the full header length, so a 10-byte text file counts as
    // NotPreset and not as Short.
    if (FileBytes::getU32(p) != kCcnK) return PresetFault::NotPreset;
    if (size < kProgramFileHeader) return PresetFault::Short;
    found = FileBytes::getU32(p + 8);
    if (found == kFxBk || found == kFBCh) return PresetFault::OtherKind;
    if (found != kFxCk && found != kFPCh) return PresetFault::Unknown;
    return PresetFault::None;
}

// Checks one program file in the parameter form at p (size bytes available).
PresetFault checkProgram(const unsigned char* p, size_t size, uint32_t& found) {
    if (const PresetFault f = checkProgramHead(p, size, found); f != PresetFault::None) return f;
    if (found == kFPCh) return PresetFault::Unknown;  // a bank's programs are never chunks
    if ((found = FileBytes::getU32(p + 12)) != 1) return PresetFault::Version;
    if ((found = FileBytes::getU32(p + 16)) != uint32_t(kPluginUniqueId)) return PresetFault::OtherPlugin;
    if ((found = FileBytes::getU32(p + 24)) != uint32_t(kNumParams)) return PresetFault::ParamCount;
    if ((found = FileBytes::getU32(p + 4)) != kProgramFileSize - 8) return PresetFault::Size;
    // Extra bytes pass here, since in a bank the next program follows; open compares the total
    // itself.
    if (size < kProgramFileSize) return PresetFault::Short;
    // Keys are left out because read skips them as well. Only NaN is refused: a menu value such as
    // 2.00001 is valid though it lies above 1.
    for (int k = kGlobalFirst; k < kNumParams; ++k)
        if (std::isnan(FileBytes::getFloat(p + kProgramFileHeader + 4 * size_t(k)))) return PresetFault::NotNumber;
    return PresetFault::None;
}

// The reverse of tag, for messages; out needs 5 bytes. Bytes outside printable ASCII become '?',
// so 0x46784301 reads "FxC?".
void putTag(char* out, uint32_t v) {
    for (int b = 0; b < 4; ++b) {
        const char c = char(v >> (24 - 8 * b));
        out[b] = c >= 32 && c < 127 ? c : '?';
    }
    out[4] = 0;
}

}  // namespace

size_t writeProgramFile(unsigned char* out, const ProgramRecord& record) {
    putHead(out, kProgramFileSize, kFxCk, kNumParams);
    memset(out + 28, 0, kPresetNameSize);
    memcpy(out + 28, record.name, strnlen(record.name, kProgramNameSize - 1));
    unsigned char* values = out + kProgramFileHeader;
    // Key values only mirror which keys sound, so they go out as 0 to hold their places in the
    // array.
    for (int k = 0; k < kGlobalFirst; ++k) FileBytes::putFloat(values + 4 * k, 0.0f);
    for (int k = kGlobalFirst; k < kNumParams; ++k) FileBytes::putFloat(values + 4 * k, record.valueOf(k));
    return kProgramFileSize;
}

// The size and count fields already include the programs to come, so the caller must append
// exactly that many program files.
size_t writeBankHeader(unsigned char* out, int programs) {
    putHead(out, bankFileSize(programs), kFxBk, uint32_t(programs));
    memset(out + 28, 0, kBankFileHeader - 28);
    return kBankFileHeader;
}

size_t writeBankFile(unsigned char* out, const ProgramRecord* records, int count) {
    unsigned char* p = out + writeBankHeader(out, count);
    for (int i = 0; i < count; ++i) p += writeProgramFile(p, records[i]);
    return size_t(p - out);
}

PresetFault PresetReader::open(const void* data, size_t size, PresetKind kind) {
    // The state is reset first, so a reader can be opened again; data_ stays null until all checks
    // pass, and read does nothing while it is null.
    data_ = nullptr;
    programs_ = 0;
    chunkForm_ = false;
    chunk_ = ChunkReader{};
    kind_ = kind;
    found_ = 0;
    const auto* in = static_cast<const unsigned char*>(data);
    // A null buffer counts as empty and ends as Short before any byte is read.
    if (!in) size = 0;
    // The lambda lets each check return at once while the clean-up below still runs for every
    // fault.
    fault_ = [&] {
        if (kind == PresetKind::Program) {
            if (const PresetFault f = checkProgramHead(in, size, found_); f != PresetFault::None) return f;
            if (found_ == kFPCh) {
                chunkForm_ = true;
                return checkChunkFile(in, size, kProgramFileHeader, ChunkKind::Program, chunk_, found_);
            }
            const PresetFault f = checkProgram(in, size, found_);
            if (f == PresetFault::None && size != kProgramFileSize) return found_ = uint32_t(size), PresetFault::Size;
            return f;
        }
        if (size < 4) return PresetFault::Short;
        if (FileBytes::getU32(in) != kCcnK) return PresetFault::NotPreset;
        if (size < kBankFileHeader) return PresetFault::Short;
        found_ = FileBytes::getU32(in + 8);
        if (found_ == kFxCk || found_ == kFPCh) return PresetFault::OtherKind;
        if (found_ == kFBCh) {
            chunkForm_ = true;
            return checkChunkFile(in, size, kBankFileHeader, ChunkKind::Bank, chunk_, found_);
        }
        if (found_ != kFxBk) return PresetFault::Unknown;
        // Version 2 adds the current program in the reserved bytes; the programs are the same.
        if ((found_ = FileBytes::getU32(in + 12)) != 1 && found_ != 2) return PresetFault::Version;
        if ((found_ = FileBytes::getU32(in + 16)) != uint32_t(kPluginUniqueId)) return PresetFault::OtherPlugin;
        found_ = FileBytes::getU32(in + 24);
        if (found_ < 1 || found_ > uint32_t(kNumPrograms)) return PresetFault::ProgramCount;
        const int count = int(found_);
        if ((found_ = FileBytes::getU32(in + 4)) != bankFileSize(count) - 8) return PresetFault::Size;
        for (int i = 0; i < count; ++i) {
            const size_t at = bankFileSize(i);
            // bankFileSize(i) is where program i starts. When the file ends before that, the
            // length passed is 0 and not a wrapped difference, and the result is Short.
            const PresetFault f = checkProgram(in + at, size > at ? size - at : 0, found_);
            if (f != PresetFault::None) return f;
        }
        if (size != bankFileSize(count)) return found_ = uint32_t(size), PresetFault::Size;
        programs_ = count;
        return PresetFault::None;
    }();
    if (fault_ != PresetFault::None) {
        programs_ = 0;
        chunkForm_ = false;
        chunk_ = ChunkReader{};
        return fault_;
    }
    if (chunkForm_) programs_ = chunk_.programCount();
    else if (kind == PresetKind::Program) programs_ = 1;
    // The pointer is kept, not the bytes: the caller's buffer must stay alive and unchanged for as
    // long as read is used.
    data_ = in;
    return fault_;
}

void PresetReader::read(int i, ProgramRecord& record) const {
    if (!data_ || i < 0 || i >= programs_) return;
    if (chunkForm_) {
        chunk_.read(i, record);
        return;
    }
    const unsigned char* p = data_ + (kind_ == PresetKind::Bank ? bankFileSize(i) : 0);
    for (int k = kGlobalFirst; k < kNumParams; ++k) record.valueOf(k) = FileBytes::getFloat(p + kProgramFileHeader + 4 * size_t(k));
    memset(record.name, 0, sizeof record.name);
    const char* name = reinterpret_cast<const char*>(p + 28);
    // strnlen stops at the limit, so a name field without a terminating zero is still cut to fit.
    memcpy(record.name, name, strnlen(name, kProgramNameSize - 1));
}

void PresetReader::describe(char* out, size_t capacity) const {
    if (!out || capacity == 0) return;
    const char* what = kind_ == PresetKind::Program ? "preset" : "bank";
    char t[5];
    // found_ has a different sense for each fault: a tag for Unknown and OtherPlugin, a plain
    // number for Version, the counts and Size. The tag text is made in advance, and only the first
    // two use it.
    putTag(t, found_);
    switch (fault_) {
    case PresetFault::None: snprintf(out, capacity, "The %s file can be loaded.", what); break;
    case PresetFault::Short: snprintf(out, capacity, "The file is cut short: it is not a whole %s.", what); break;
    case PresetFault::NotPreset:
        snprintf(out, capacity, "The file is not a VST %s file (it does not start with 'CcnK').", what);
        break;
    case PresetFault::OtherKind:
        snprintf(out, capacity, "The file holds %s, not %s.", kind_ == PresetKind::Program ? "a bank" : "a single program",
                 kind_ == PresetKind::Program ? "a single program" : "a bank");
        break;
    case PresetFault::Unknown: snprintf(out, capacity, "The file holds an unknown kind of preset ('%s').", t); break;
    case PresetFault::Version: snprintf(out, capacity, "The file has format version %u, which Velmora does not read.", found_); break;
    case PresetFault::OtherPlugin:
        snprintf(out, capacity, "The file belongs to another plug-in (ID '%s'; Velmora's is 'VEL3').", t);
        break;
    case PresetFault::ParamCount:
        snprintf(out, capacity, "The file has %u parameters per program; Velmora has %d.", found_, kNumParams);
        break;
    case PresetFault::ProgramCount:
        snprintf(out, capacity, "The bank has %u programs; Velmora takes 1 to %d.", found_, kNumPrograms);
        break;
    case PresetFault::Size: snprintf(out, capacity, "The file's sizes do not match its contents (%u).", found_); break;
    case PresetFault::NotNumber: snprintf(out, capacity, "The file holds a value that is not a number."); break;
    case PresetFault::BadChunk:
        snprintf(out, capacity, "The file's Velmora data block is damaged or from another version of Velmora.");
        break;
    }
}

}  // namespace velmora
