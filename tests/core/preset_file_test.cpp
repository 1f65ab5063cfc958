// The .fxp/.fxb files: their bytes, an exact round trip, and the files they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/params/programs/preset_file.h"
#include "tests/support/host_preset_file.h"

namespace velmora::test {
namespace {

using Bytes = std::vector<unsigned char>;

// The first byte is widened to unsigned before the shift, since as a plain int a byte of 0x80 or
// more would overflow at 24 bits. Bytes 00 00 1D 68 give 7528. The four bytes must exist; nothing
// here checks the range.
uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Overwrites in place with shifts of 24, 16, 8 and 0, and does not grow the vector, so the field
// must already be there.
void putBe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Compares floats by their bits, because == takes -0.0 and 0.0 for equal and would miss a lost
// sign.
uint32_t bitsOf(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Built from a range and not from a C string, so zero bytes stay in the result and padding can be
// compared.
std::string text(const Bytes& b, size_t at, size_t n) { return std::string(b.begin() + long(at), b.begin() + long(at + n)); }

// A record whose values use every kind of float bits a program may hold.
ProgramRecord oddRecord(int seed, const char* name) {
    // Values that a conversion through text, or through arithmetic, could change: a negative zero,
    // infinity and the smallest denormal. NaN is left out because the reader refuses it.
    static const float odd[] = {-0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                                1e38f, -128.0f, 127.0f, 0.1f, 47.0f};
    ProgramRecord r{};
    // The eight values meet the factors 1, 2 and 3, so the pattern repeats after 24 values and a
    // shift by one value shows. The largest finite product, 3e38, still fits a float. With seed 1,
    // value 1 is the denormal times 2.
    for (int k = 0; k < kProgramValues; ++k) r.values[k] = odd[size_t(seed + k) % std::size(odd)] * float(1 + k % 3);
    snprintf(r.name, sizeof r.name, "%s", name);
    return r;
}

TEST(PresetFile, ProgramFileHasTheStandardHeadAndBigEndianValues) {
    ProgramRecord r{};
    r.setNew();
    snprintf(r.name, sizeof r.name, "Warm Pad");
    r.valueOf(139) = 0.50001f;
    Bytes b(kProgramFileSize);
    // A head of 56 bytes and 1870 values of 4 bytes make 7536. The size field at byte 4 leaves out
    // the first 8 bytes, hence 7528.
    ASSERT_EQ(writeProgramFile(b.data(), r), 7536u);
    EXPECT_EQ(text(b, 0, 4), "CcnK");
    EXPECT_EQ(be32(b, 4), 7528u);
    EXPECT_EQ(text(b, 8, 4), "FxCk");
    EXPECT_EQ(be32(b, 12), 1u);
    EXPECT_EQ(text(b, 16, 4), "VEL3");
    EXPECT_EQ(be32(b, 20), 1u);
    EXPECT_EQ(be32(b, 24), 1870u);
    // The name field has 28 bytes: 8 letters and 20 zeros.
    EXPECT_EQ(text(b, 28, 28), std::string("Warm Pad") + std::string(20, '\0'));
    // A record holds no key values, but the file gives each key its place as a zero. That keeps
    // parameter i at byte 56 + 4 * i for the whole list.
    for (int k = 0; k < kGlobalFirst; ++k) EXPECT_EQ(be32(b, 56 + 4 * size_t(k)), 0u) << "key " << k;
    EXPECT_EQ(be32(b, 56 + 4 * 139), bitsOf(0.50001f));
    // The last parameter starts at 56 + 4 * 1869 = 7532 and ends exactly with the file.
    EXPECT_EQ(be32(b, 56 + 4 * 1869), bitsOf(r.valueOf(1869)));
}

TEST(PresetFile, BankFileIsAHeadAndWholeProgramFiles) {
    ProgramRecord bank[3] = {oddRecord(0, "one"), oddRecord(1, "two"), oddRecord(2, "three")};
    Bytes b(bankFileSize(3));
    // The bank's head is 28 bytes of fields and 128 reserved bytes. Three programs bring the file
    // to 22764 bytes, and its size field to 22756.
    ASSERT_EQ(writeBankFile(b.data(), bank, 3), 156u + 3 * 7536u);
    EXPECT_EQ(text(b, 0, 4), "CcnK");
    EXPECT_EQ(be32(b, 4), b.size() - 8);
    EXPECT_EQ(text(b, 8, 4), "FxBk");
    EXPECT_EQ(text(b, 16, 4), "VEL3");
    EXPECT_EQ(be32(b, 24), 3u);
    EXPECT_EQ(text(b, 28, 128), std::string(128, '\0'));
    Bytes second(kProgramFileSize);
    writeProgramFile(second.data(), bank[1]);
    // Program p starts at 156 + p * 7536, so the second is at 7692. It must match a program file
    // byte for byte, its own head included.
    EXPECT_EQ(Bytes(b.begin() + 156 + 7536, b.begin() + 156 + 2 * 7536), second);
}

TEST(PresetFile, RoundTripKeepsEveryBitAndName) {
    ProgramRecord bank[kNumPrograms];
    for (int p = 0; p < kNumPrograms; ++p) {
        char name[32];
        snprintf(name, sizeof name, "%02d-twenty-three chars", p);
        // The seeds repeat their values every eight programs, so it is the name that tells program
        // 0 from program 8 if the order were mixed up.
        bank[p] = oddRecord(p, name);
    }
    Bytes b(kMaxPresetFileSize);
    // A full bank is the largest file this format gives: 156 + 33 * 7536 = 248844 bytes.
    ASSERT_EQ(writeBankFile(b.data(), bank, kNumPrograms), kMaxPresetFileSize);
    PresetReader reader;
    ASSERT_EQ(reader.open(b.data(), b.size(), PresetKind::Bank), PresetFault::None);
    ASSERT_EQ(reader.programCount(), kNumPrograms);
    for (int p = 0; p < kNumPrograms; ++p) {
        ProgramRecord back{};
        reader.read(p, back);
        // Compared as bytes, so that a changed sign of zero or a flushed denormal counts as a
        // difference.
        EXPECT_EQ(memcmp(back.values, bank[p].values, sizeof back.values), 0) << "program " << p;
        EXPECT_STREQ(back.name, bank[p].name);
    }
    // A program file alone, and written again from what was read: the same bytes.
    Bytes one(kProgramFileSize);
    writeProgramFile(one.data(), bank[5]);
    // The same reader is opened again on a file of the other kind. A lone program is read at index
    // 0, whatever its place in the bank was.
    ASSERT_EQ(reader.open(one.data(), one.size(), PresetKind::Program), PresetFault::None);
    ProgramRecord back{};
    reader.read(0, back);
    Bytes again(kProgramFileSize);
    writeProgramFile(again.data(), back);
    EXPECT_EQ(again, one);
}

TEST(PresetFile, OtherWritersNamesAndKeyValuesAreTakenSafely) {
    ProgramRecord r = oddRecord(3, "x");
    Bytes b(kProgramFileSize);
    writeProgramFile(b.data(), r);
    memset(&b[28], 'A', 28);                    // a name that fills its 28 bytes, no zero
    putBe32(b, 56 + 4 * 60, bitsOf(1.0f));      // a key held down when it was saved
    PresetReader reader;
    ASSERT_EQ(reader.open(b.data(), b.size(), PresetKind::Program), PresetFault::None);
    ProgramRecord back{};
    reader.read(0, back);
    // A record's name buffer is smaller than the file's field and must end in a zero, so the
    // reader cuts the name at kProgramNameSize - 1 characters.
    EXPECT_EQ(std::string(back.name), std::string(kProgramNameSize - 1, 'A'));
    // Key 60 lies at byte 56 + 4 * 60 = 296. Its value is dropped on reading, and the values after
    // the keys arrive unmoved.
    EXPECT_EQ(memcmp(back.values, r.values, sizeof back.values), 0);
}

// amsynth keeps its banks as text (its own format); a user may well pick one.
const char kAmsynthBank[] =
    "amSynth\n"
    "<preset> <name> Init\n"
    "<parameter> amp_attack 0\n"
    "<parameter> amp_decay 0\n"
    "<parameter> osc1_waveform 2\n"
    "EOF\n";

// One way to spoil a file and the answer expected for it. The kind chooses the valid file to start
// from and is also the kind the reader is asked for, so an edit that swaps in a file of the other
// kind tests a mix-up. The edits capture nothing, which lets them convert to a plain function
// pointer.
struct Damage {
    const char* what;
    PresetKind kind;
    void (*edit)(Bytes&);
    PresetFault fault;
    const char* says;  // a piece of the message
};

// Each call builds a fresh file, so edits cannot add up from case to case. The bank has two
// programs so that damage behind the first one can be tested.
Bytes validFile(PresetKind kind) {
    if (kind == PresetKind::Program) {
        Bytes b(kProgramFileSize);
        writeProgramFile(b.data(), oddRecord(1, "p"));
        return b;
    }
    ProgramRecord two[2] = {oddRecord(1, "a"), oddRecord(2, "b")};
    Bytes b(bankFileSize(2));
    writeBankFile(b.data(), two, 2);
    return b;
}

// Offsets in a head: size 4, kind 8, version 12, ID 16, count 24, name 28, values from 56. A
// bank's programs start at 156 with heads of their own. The huge numbers catch arithmetic that
// wraps: 0x40000000 programs of 7536 bytes come to 0 in 32 bits, which would pass a size test made
// after the multiplication. A count of 3 needs 22764 bytes where the file has 15228. Missing bytes
// are reported as Short, surplus ones as Size.
const Damage kDamages[] = {
    {"empty", PresetKind::Program, [](Bytes& b) { b.clear(); }, PresetFault::Short, "cut short"},
    {"head only", PresetKind::Program, [](Bytes& b) { b.resize(40); }, PresetFault::Short, "cut short"},
    {"values cut", PresetKind::Program, [](Bytes& b) { b.resize(b.size() - 1); }, PresetFault::Short, "cut short"},
    {"trailing bytes", PresetKind::Program, [](Bytes& b) { b.push_back(0); }, PresetFault::Size, "sizes"},
    {"wrong magic", PresetKind::Program, [](Bytes& b) { b[0] = 'X'; }, PresetFault::NotPreset, "CcnK"},
    {"amsynth bank", PresetKind::Bank,
     [](Bytes& b) { b.assign(kAmsynthBank, kAmsynthBank + sizeof kAmsynthBank - 1); }, PresetFault::NotPreset,
     "not a VST bank file"},
    {"bank as program", PresetKind::Program, [](Bytes& b) { b = validFile(PresetKind::Bank); }, PresetFault::OtherKind,
     "holds a bank"},
    {"program as bank", PresetKind::Bank, [](Bytes& b) { b = validFile(PresetKind::Program); }, PresetFault::OtherKind,
     "single program"},
    {"unknown kind", PresetKind::Program, [](Bytes& b) { memcpy(&b[8], "Junk", 4); }, PresetFault::Unknown, "Junk"},
    {"version 3", PresetKind::Program, [](Bytes& b) { putBe32(b, 12, 3); }, PresetFault::Version, "version 3"},
    {"wrong ID", PresetKind::Program, [](Bytes& b) { memcpy(&b[16], "AmSy", 4); }, PresetFault::OtherPlugin, "'AmSy'"},
    {"wrong count", PresetKind::Program, [](Bytes& b) { putBe32(b, 24, 1869); }, PresetFault::ParamCount, "1869"},
    {"huge count", PresetKind::Program, [](Bytes& b) { putBe32(b, 24, 0xFFFFFFFFu); }, PresetFault::ParamCount,
     "parameters"},
    {"huge size", PresetKind::Program, [](Bytes& b) { putBe32(b, 4, 0x7FFFFFF0u); }, PresetFault::Size, "sizes"},
    {"NaN value", PresetKind::Program, [](Bytes& b) { putBe32(b, 56 + 4 * 500, 0x7FC00000u); },
     PresetFault::NotNumber, "not a number"},
    {"bank wrong ID", PresetKind::Bank, [](Bytes& b) { memcpy(&b[16], "ZynA", 4); }, PresetFault::OtherPlugin, "ZynA"},
    {"bank of none", PresetKind::Bank, [](Bytes& b) { putBe32(b, 24, 0); }, PresetFault::ProgramCount, "0 programs"},
    {"bank huge count", PresetKind::Bank, [](Bytes& b) { putBe32(b, 24, 0x40000000u); }, PresetFault::ProgramCount,
     "1073741824"},
    {"bank count above file", PresetKind::Bank, [](Bytes& b) { putBe32(b, 24, 3); }, PresetFault::Size, "sizes"},
    {"bank huge size", PresetKind::Bank, [](Bytes& b) { putBe32(b, 4, 0xFFFFFFFFu); }, PresetFault::Size, "sizes"},
    {"bank cut in a program", PresetKind::Bank, [](Bytes& b) { b.resize(b.size() - 100); }, PresetFault::Short,
     "cut short"},
    {"bank, second program's ID", PresetKind::Bank, [](Bytes& b) { memcpy(&b[156 + 7536 + 16], "XXXX", 4); },
     PresetFault::OtherPlugin, "XXXX"},
    {"bank, second program's count", PresetKind::Bank, [](Bytes& b) { putBe32(b, 156 + 7536 + 24, 10); },
     PresetFault::ParamCount, "10 parameters"},
    {"bank, a chunk program inside", PresetKind::Bank, [](Bytes& b) { memcpy(&b[156 + 8], "FPCh", 4); },
     PresetFault::Unknown, "FPCh"},
};

// The damaged file is refused with its reason, and reading from the refused reader changes nothing.
void expectRefused(const Damage& d, Bytes b) {
    d.edit(b);
    PresetReader reader;
    // An empty vector may give any pointer, so null is passed outright to cover a null file of
    // size 0.
    EXPECT_EQ(reader.open(b.empty() ? nullptr : b.data(), b.size(), d.kind), d.fault) << d.what;
    // A refused file offers no programs, so a caller that loops over the count reads nothing.
    EXPECT_EQ(reader.programCount(), 0) << d.what;
    ProgramRecord untouched = oddRecord(7, "kept");
    const ProgramRecord before = untouched;
    reader.read(0, untouched);
    // Even a read that ignores the refusal must leave the caller's record as it was, name and
    // values alike.
    EXPECT_EQ(memcmp(&untouched, &before, sizeof before), 0) << d.what;
    char message[200];
    reader.describe(message, sizeof message);
    // Looking for a piece of the message leaves its wording free while its telling detail, such as
    // a foreign ID or count, must be there.
    EXPECT_NE(std::string(message).find(d.says), std::string::npos) << d.what << ": " << message;
}

TEST(PresetFile, DamagedFilesAreRefusedWithTheirReason) {
    for (const Damage& d : kDamages) expectRefused(d, validFile(d.kind));
}

TEST(PresetFile, VersionTwoBanksAreRead) {
    Bytes b = validFile(PresetKind::Bank);
    putBe32(b, 12, 2);
    // Version 2 keeps the current program in the first of the 128 bytes that version 1 leaves
    // zero. The reader must accept a value there and still find both programs.
    putBe32(b, 28, 1);  // its current program
    PresetReader reader;
    EXPECT_EQ(reader.open(b.data(), b.size(), PresetKind::Bank), PresetFault::None);
    EXPECT_EQ(reader.programCount(), 2);
}


// The chunk form, as a host saves it: a bank of odd values whose program 4 is current.

const ProgramRecord (&chunkBank())[kNumPrograms] {
    // The array is static so that the returned reference stays valid. It is filled again on each
    // call with the same contents, so repeated calls agree.
    static ProgramRecord bank[kNumPrograms];
    for (int p = 0; p < kNumPrograms; ++p) {
        char name[32];
        snprintf(name, sizeof name, "chunk %02d", p);
        bank[p] = oddRecord(p + 3, name);
    }
    return bank;
}

Bytes chunkOf(ChunkKind kind) {
    float live[kProgramValues];
    // The live values are a copy of program 4's own, so what is read back can be compared with
    // chunkBank() whichever of the two the writer takes for the current program.
    memcpy(live, chunkBank()[4].values, sizeof live);
    Bytes chunk(chunkSize(kind));
    writeChunk(chunk.data(), kind, chunkBank(), 4, live);
    return chunk;
}

Bytes chunkFile(PresetKind kind) {
    // The chunk's kind and the head's kind are chosen separately here, which lets the damage table
    // below pair a bank's chunk with a program's head and the reverse.
    return hostPresetFile(chunkOf(kind == PresetKind::Program ? ChunkKind::Program : ChunkKind::Bank),
                          kind == PresetKind::Bank);
}

TEST(PresetFile, ChunkFormFilesAreReadThroughTheChunk) {
    PresetReader reader;
    Bytes one = chunkFile(PresetKind::Program);
    ASSERT_EQ(reader.open(one.data(), one.size(), PresetKind::Program), PresetFault::None);
    ASSERT_EQ(reader.programCount(), 1);
    ProgramRecord back{};
    reader.read(0, back);
    // A program chunk carries just the current program, number 4 of the bank, and the reader
    // offers it at index 0.
    EXPECT_EQ(memcmp(back.values, chunkBank()[4].values, sizeof back.values), 0);
    EXPECT_STREQ(back.name, "chunk 04");  // the chunk's name, not the head's

    // A bank in either version, whatever its head says of the count (the chunk has its own).
    for (uint32_t version : {1u, 2u}) {
        Bytes all = chunkFile(PresetKind::Bank);
        putBe32(all, 12, version);
        // In a plain bank a count of 0 is refused as a bank of none. Here the chunk decides, and
        // all its programs must come back.
        putBe32(all, 24, 0);
        ASSERT_EQ(reader.open(all.data(), all.size(), PresetKind::Bank), PresetFault::None) << version;
        ASSERT_EQ(reader.programCount(), kNumPrograms);
        for (int p = 0; p < kNumPrograms; ++p) {
            reader.read(p, back);
            EXPECT_EQ(memcmp(back.values, chunkBank()[p].values, sizeof back.values), 0) << "program " << p;
            EXPECT_STREQ(back.name, chunkBank()[p].name);
        }
    }
}

// Offsets in a program's chunk form: the head (56), the chunk's size, the chunk (at 60).
const Damage kChunkDamages[] = {
    {"chunk, head only", PresetKind::Program, [](Bytes& b) { b.resize(58); }, PresetFault::Short, "cut short"},
    {"chunk, version 2", PresetKind::Program, [](Bytes& b) { putBe32(b, 12, 2); }, PresetFault::Version, "version 2"},
    {"chunk, wrong ID", PresetKind::Program, [](Bytes& b) { memcpy(&b[16], "Surg", 4); }, PresetFault::OtherPlugin,
     "'Surg'"},
    {"chunk, huge chunk size", PresetKind::Program, [](Bytes& b) { putBe32(b, 56, 0xFFFFFFF0u); }, PresetFault::Size,
     "sizes"},
    {"chunk, huge file size", PresetKind::Program, [](Bytes& b) { putBe32(b, 4, 0xFFFFFFFFu); }, PresetFault::Size,
     "sizes"},
    {"chunk, cut", PresetKind::Program, [](Bytes& b) { b.resize(b.size() - 10); }, PresetFault::Short, "cut short"},
    {"chunk, trailing bytes", PresetKind::Program, [](Bytes& b) { b.push_back(0); }, PresetFault::Size, "sizes"},
    {"chunk, short and sizes agree", PresetKind::Program,
     [](Bytes& b) {
         // The file loses four bytes and both size fields are lowered by four, so the sizes agree
         // with each other and the fault is left for the check of the chunk itself. Without the
         // two corrections the refusal would be Short, as in the case that is just cut.
         b.resize(b.size() - 4);
         putBe32(b, 4, be32(b, 4) - 4);
         putBe32(b, 56, be32(b, 56) - 4);
     },
     PresetFault::BadChunk, "damaged"},
    {"chunk, not Velmora's", PresetKind::Program, [](Bytes& b) { b[60] = 'X'; }, PresetFault::BadChunk, "damaged"},
    {"chunk, NaN inside", PresetKind::Program, [](Bytes& b) { memset(&b[60 + 36 + 8], 0xFF, 4); },
     PresetFault::BadChunk, "damaged"},
    {"chunk, a bank's chunk", PresetKind::Program, [](Bytes& b) { b = hostPresetFile(chunkOf(ChunkKind::Bank), false); },
     PresetFault::BadChunk, "damaged"},
    {"chunk bank as program", PresetKind::Program, [](Bytes& b) { b = chunkFile(PresetKind::Bank); },
     PresetFault::OtherKind, "holds a bank"},
    {"chunk program as bank", PresetKind::Bank, [](Bytes& b) { b = chunkFile(PresetKind::Program); },
     PresetFault::OtherKind, "single program"},
    {"chunk bank, version 3", PresetKind::Bank, [](Bytes& b) { putBe32(b, 12, 3); }, PresetFault::Version,
     "version 3"},
    {"chunk bank, wrong ID", PresetKind::Bank, [](Bytes& b) { memcpy(&b[16], "ZynA", 4); }, PresetFault::OtherPlugin,
     "ZynA"},
    {"chunk bank, cut", PresetKind::Bank, [](Bytes& b) { b.resize(1000); }, PresetFault::Short, "cut short"},
    {"chunk bank, a program's chunk", PresetKind::Bank,
     [](Bytes& b) { b = hostPresetFile(chunkOf(ChunkKind::Program), true); }, PresetFault::BadChunk, "damaged"},
    {"chunk bank, current program out of range", PresetKind::Bank, [](Bytes& b) { b[160 + 28] = 33; },
     PresetFault::BadChunk, "damaged"},
};

TEST(PresetFile, DamagedChunkFormFilesAreRefusedWithTheirReason) {
    // The wrapping sizes matter here too: 0xFFFFFFF0 plus the 60 bytes before the chunk is 44 in
    // 32 bits, which looks as if it fits. In a bank the chunk starts at 160, and the current
    // program 33 is one past the last index, 32.
    for (const Damage& d : kChunkDamages) expectRefused(d, chunkFile(d.kind));
}

}  // namespace
}  // namespace velmora::test
