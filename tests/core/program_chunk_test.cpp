// The state chunk: its bytes, its exact round trip through the plug-in, and damaged chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/programs/program_chunk.h"
#include "tests/support/render_helpers.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using Bytes = std::vector<unsigned char>;
namespace rl = rowlocal;

// Pins the byte layout of the state chunk, then drives it through the plug-in's dispatcher as a
// host would. The layout tests call writeChunk and ChunkReader directly on arrays of records. The
// plug-in tests edit one instance with editSong, take its chunk, hand it to another instance and
// compare Snapshots bit by bit, some also by rendered sound. Instances in a test share one host
// record, so its counters are reset just before the call they measure. The last test feeds in
// broken chunks and expects state and sound to stay as they were.
uint32_t u32At(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Overwrites one header field or value in place, low byte first, so a chunk can be broken at a
// single spot while the rest stays valid.
void putU32At(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Bits are compared instead of floats because == takes -0.0 and 0.0 as equal and a NaN as unequal
// to itself.
uint32_t bitsOf(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Takes a parameter index, not a position in the record: stored values start at kGlobalFirst
// (133). With a 36-byte header and 6972-byte records, valueAt(0, 139) is 36 + 4 * 6 = 60.
size_t valueAt(int program, int index) { return kChunkHeaderSize + size_t(program) * kChunkProgramSize + 4 * size_t(index - kGlobalFirst); }
// The name follows the record's 1737 floats, so nameAt(32) is 36 + 32 * 6972 + 6948 = 230088, and
// its 24 bytes end the bank at 230112.
size_t nameAt(int program) { return kChunkHeaderSize + size_t(program) * kChunkProgramSize + 4 * size_t(kProgramValues); }

TEST(ChunkFormat, HeaderAndValuesAreLittleEndianAtFixedPlaces) {
    ProgramRecord bank[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    float live[kProgramValues];
    memcpy(live, bank[2].values, sizeof live);
    live[rowParamIndex(0, rl::kModSourceFirst) - kGlobalFirst] = 3.0f;  // an edit not yet stored

    Bytes b(kMaxChunkSize);
    // The size is 36 header bytes plus 33 records of 1737 * 4 + 24 = 6972 bytes, which makes
    // 230112.
    ASSERT_EQ(writeChunk(b.data(), ChunkKind::Bank, bank, 2, live), 230112u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "VLMC");
    // In order from byte 4: version, kind (0 for a bank), programs, values per program, first
    // stored parameter, name size, current program, total size. The damage cases further down
    // overwrite these same offsets.
    const uint32_t header[] = {1, 0, 33, 1737, 133, 24, 2, 230112};
    for (size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(u32At(b, 4 + 4 * i), header[i]) << "field " << i;
    // Program 0's "signal type" of row 0 (0.50001), byte by byte.
    const uint32_t saw = bitsOf(0.50001f);
    // Compares single bytes with shifts of the value, so the file order is checked without going
    // through u32At.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[valueAt(0, 139) + i], uint8_t(saw >> (8 * i)));
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[nameAt(0)]), "Velmo");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[nameAt(32)]), "program 33");
    // The current program carries the live edit; its record in the bank does not.
    EXPECT_EQ(u32At(b, valueAt(2, 707)), bitsOf(3.0f));
    EXPECT_EQ(bank[2].valueOf(707), 0.00001f);

    Bytes p(chunkSize(ChunkKind::Program));
    // The same bank and current program give one record: 36 + 6972 = 7008 bytes.
    ASSERT_EQ(writeChunk(p.data(), ChunkKind::Program, bank, 2, live), 7008u);
    EXPECT_EQ(u32At(p, 8), 1u);
    EXPECT_EQ(u32At(p, 12), 1u);
    // The field still names program 2, although the chunk's one record sits in slot 0, which is
    // why the reads below use valueAt(0, ...) and nameAt(0).
    EXPECT_EQ(u32At(p, 28), 2u);
    EXPECT_EQ(u32At(p, valueAt(0, 707)), bitsOf(3.0f));
    EXPECT_STREQ(reinterpret_cast<const char*>(&p[nameAt(0)]), "Simple RM");
}

TEST(ChunkFormat, ReadsBackEveryBitAndEveryName) {
    ProgramRecord bank[kNumPrograms];
    // Values that a conversion through text or a clamp would lose: signed zero, infinities, a
    // denormal and numbers far outside 0..1. NaN is left out because the reader refuses it.
    const float odd[] = {-0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::denorm_min(), 1e38f, -128.0f, 127.0f, 0.1f};
    for (int p = 0; p < kNumPrograms; ++p) {
        // The start shifts with the program, so neighbouring records differ. The factor of 1 to 3
        // keeps 1e38 finite, since 3e38 is still below the float maximum.
        for (int k = 0; k < kProgramValues; ++k) bank[p].values[k] = odd[(p + k) % std::size(odd)] * float(1 + k % 3);
        // The text would be 26 characters long; snprintf cuts it to 23 plus the terminator, which
        // fills the 24-byte name field completely.
        snprintf(bank[p].name, sizeof bank[p].name, "%02d-%s", p, "twenty-three characters");
    }
    float live[kProgramValues];
    // The live values equal record 7, so the current program must read back like the others.
    memcpy(live, bank[7].values, sizeof live);

    Bytes b(kMaxChunkSize);
    writeChunk(b.data(), ChunkKind::Bank, bank, 7, live);
    ChunkReader reader;
    ASSERT_TRUE(reader.open(b.data(), b.size(), ChunkKind::Bank));
    EXPECT_EQ(reader.current(), 7);
    ASSERT_EQ(reader.programCount(), 33);
    for (int p = 0; p < kNumPrograms; ++p) {
        ProgramRecord back{};
        reader.read(p, back);
        // memcmp and not ==, so that a lost sign on zero would show.
        EXPECT_EQ(memcmp(back.values, bank[p].values, sizeof back.values), 0) << "program " << p;
        EXPECT_STREQ(back.name, bank[p].name);
        EXPECT_EQ(strlen(back.name), 23u);
    }
    // A chunk is read as the kind it was asked for, never as the other.
    EXPECT_FALSE(reader.open(b.data(), b.size(), ChunkKind::Program));
}

// The plug-in's state: every parameter's bits, every record, the current program.
struct Snapshot {
    std::vector<uint32_t> params;
    // Laid out program after program: value k of program p is at p * kProgramValues + k. For the
    // current program these may lag behind params, which hold the live edits.
    std::vector<uint32_t> records;
    std::vector<std::string> names;
    int current = -1;
    // Member-wise comparison, so one differing bit, name or program number makes two snapshots
    // unequal.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(SynthEffect& fx) {
    Snapshot s;
    for (int i = 0; i < kNumParams; ++i) s.params.push_back(bitsOf(fx.getParameter(i)));
    for (int p = 0; p < kNumPrograms; ++p) {
        for (float v : fx.program(p).values) s.records.push_back(bitsOf(v));
        s.names.emplace_back(fx.program(p).name);
    }
    s.current = fx.getProgram();
    return s;
}

Bytes chunkOf(SynthEffect& fx, bool program) {
    vst::AEffect* e = fx.getAeffect();
    void* data = nullptr;
    // Index 1 asks for the current program, 0 for the whole bank. The plug-in hands out a pointer
    // to its own memory, so the bytes are copied before another call can reuse it.
    const intptr_t size = e->dispatcher(e, vst::effGetChunk, program ? 1 : 0, 0, &data, 0);
    if (size <= 0 || !data) return {};
    return Bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

intptr_t restore(SynthEffect& fx, const Bytes& chunk, bool program) {
    vst::AEffect* e = fx.getAeffect();
    Bytes copy = chunk;  // the host's memory, gone after the call
    // Returns the plug-in's answer: 1 when the chunk was taken, 0 when it was refused. An empty
    // chunk is passed as a null pointer with size 0.
    return e->dispatcher(e, vst::effSetChunk, program ? 1 : 0, intptr_t(copy.size()), copy.empty() ? nullptr : copy.data(), 0);
}

// A host that keeps parameter values within 0..1 restores them so.
void restoreClamped(SynthEffect& fx, const Snapshot& saved) {
    vst::AEffect* e = fx.getAeffect();
    for (int i = 0; i < kNumParams; ++i) {
        float v;
        memcpy(&v, &saved.params[size_t(i)], sizeof v);
        // Goes through the host's entry point. Of editSong's values, 48.0 and 2.00001 both become
        // 1.0 and -1.0 becomes 0.0, so the song can't be recovered from these alone.
        e->setParameter(e, i, std::clamp(v, 0.0f, 1.0f));
    }
}

// Edits beyond 0..1 in program `p`, and a second program renamed and edited.
void editSong(SynthEffect& fx, int p) {
    // The program is selected before the edits, because setParameter and setProgramName act on the
    // current one.
    fx.setProgram(p);
    fx.setParameter(rowParamIndex(0, rl::kSignalType), 0.50001f);
    fx.setParameter(rowParamIndex(0, rl::kModSourceFirst), 2.00001f);  // "env row 2"
    fx.setParameter(rowParamIndex(0, rl::kModDestFirst), 2.00001f);    // "sig width"
    fx.setParameter(rowParamIndex(0, rl::kKeyLow), 48.0f);
    fx.setParameter(rowParamIndex(0, rl::kKeyHigh), 100.0f);
    fx.setParameter(rowParamIndex(1, rl::kTransposeNote), 72.0f);
    fx.setParameter(rowParamIndex(1, rl::kFilterType), 2.00001f);
    fx.setParameter(rowParamIndex(2, rl::kChannel), -1.0f);
    fx.setParameter(rowParamIndex(2, rl::kLoopStart), 100.0f);
    fx.setParameter(rowParamIndex(2, rl::kLoopEnd), 150.0f);
    fx.setParameter(kGlobalFirst + 5, 7.0f);  // user MIDI CC
    fx.setProgramName("My song");
    // Leaving program p stores its live values in its record; returning to p below does the same
    // for program 9.
    fx.setProgram(9);
    fx.setParameter(rowParamIndex(2, rl::kModSourceFirst + 1), 15.00001f);
    fx.setProgramName("Other");
    fx.setProgram(p);
    fx.setParameter(rowParamIndex(1, rl::kModSourceFirst), 14.00001f);  // live, not stored yet
}

class ChunkTest : public SynthTest {
protected:
    // A second instance on the same host callback and services, still in its starting state.
    std::unique_ptr<SynthEffect> fresh() { return std::make_unique<SynthEffect>(recordingHost, services, &SynthEditor::make); }
};

TEST_F(ChunkTest, TheInstanceOffersChunks) {
    EXPECT_TRUE(synth->getAeffect()->flags & vst::effFlagsProgramChunks);
    void* data = nullptr;
    // The answer is the chunk's size in bytes, and the pointer is set through the argument.
    // Without a place for the pointer the answer is 0, as checked last.
    EXPECT_EQ(dispatch(vst::effGetChunk, 0, 0, &data), intptr_t(kMaxChunkSize));
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(dispatch(vst::effGetChunk, 1, 0, &data), intptr_t(chunkSize(ChunkKind::Program)));
    EXPECT_EQ(dispatch(vst::effGetChunk, 0, 0, nullptr), 0);
}

// Like Qtractor: the saved parameters come back clamped to 0..1, then the chunk; everything
// returns exactly, and saving the chunk did not change the bank.
TEST_F(ChunkTest, BankChunkRestoresEverythingAfterClampedParameters) {
    editSong(*synth, 4);
    const Snapshot before = snapshot(*synth);
    const Bytes bank = chunkOf(*synth, false);
    // The edit left unstored by editSong goes into the chunk but must not slip into the bank's
    // record as a side effect of saving.
    EXPECT_EQ(snapshot(*synth), before);

    auto song = fresh();
    // No program is selected first, so the clamped values land in the new instance's starting
    // program. The chunk has to replace that program too.
    restoreClamped(*song, before);
    EXPECT_NE(snapshot(*song).params, before.params);  // what the clamping alone leaves
    hostRecord().updateDisplay = 0;
    ASSERT_EQ(restore(*song, bank, false), 1);
    EXPECT_EQ(hostRecord().updateDisplay, 1);

    const Snapshot after = snapshot(*song);
    EXPECT_EQ(after.current, 4);
    EXPECT_EQ(after.names[4], "My song");
    EXPECT_EQ(after.names[9], "Other");
    EXPECT_EQ(after.params, before.params);
    // The current record holds the live values, as a program change would have stored them;
    // every other record is the saved one.
    for (int p = 0; p < kNumPrograms; ++p)
        for (int k = 0; k < kProgramValues; ++k) {
            // Program 4 is compared with the saved live parameters, the others with their saved
            // records. Comparing record 4 with the old record would fail on the edit that was
            // never stored there.
            const uint32_t want = p == 4 ? before.params[size_t(kGlobalFirst + k)] : before.records[size_t(p * kProgramValues + k)];
            ASSERT_EQ(after.records[size_t(p * kProgramValues + k)], want) << "program " << p << " value " << k;
        }
    // The decoded modulation settings must follow as well, not just the parameter values they come
    // from.
    EXPECT_EQ(song->modulation(0).values[rl::kModSourceFirst - kModulationFirst], 2.00001f);

    // The restored song sounds as the saved one.
    const std::vector<MidiAt> notes = {noteOn(0, 60), noteOn(300, 67), noteOff(20000, 60)};
    const Stereo a = render(*synth, notes, 30000), b = render(*song, notes, 30000);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // Two silent renders would also be equal, so the level proves that something was played.
    EXPECT_GT(rms(a.left), 1e-3);
}

TEST_F(ChunkTest, ProgramChunkLoadsIntoTheCurrentProgram) {
    editSong(*synth, 4);
    const Snapshot saved = snapshot(*synth);
    const Bytes program = chunkOf(*synth, true);

    auto other = fresh();
    // The target differs from the chunk's own program 4. The load must go into program 2 and leave
    // the selection there.
    other->setProgram(2);
    const Snapshot was = snapshot(*other);
    restoreClamped(*other, saved);
    ASSERT_EQ(restore(*other, program, true), 1);
    const Snapshot now = snapshot(*other);
    EXPECT_EQ(now.current, 2);
    EXPECT_EQ(now.names[2], "My song");
    EXPECT_EQ(now.params, saved.params);
    for (int p = 0; p < kNumPrograms; ++p) {
        // Program 2 is the one the chunk replaces; the others must keep the names and values they
        // had before the load.
        if (p == 2) continue;
        EXPECT_EQ(now.names[size_t(p)], was.names[size_t(p)]);
        EXPECT_TRUE(std::equal(now.records.begin() + p * kProgramValues, now.records.begin() + (p + 1) * kProgramValues,
                               was.records.begin() + p * kProgramValues))
            << "program " << p;
    }
    // Store-back and copy work on the restored program as on any other.
    other->setProgram(0);
    // The change to program 0 stores the live values in record 2, and coming back reloads them
    // from there.
    other->setProgram(2);
    EXPECT_EQ(snapshot(*other).params, saved.params);
    EXPECT_TRUE(other->copyProgram(30));
    EXPECT_STREQ(other->program(30).name, "My song");
}

// A host that saved parameters only (an older build, or a host without chunks) still restores
// the song through them, as before.
TEST_F(ChunkTest, ParametersOnlySongLoadsAsBefore) {
    editSong(*synth, 4);
    const Snapshot saved = snapshot(*synth);
    auto song = fresh();
    // Parameters carry no program number, so the host selects the program itself before writing
    // them.
    song->setProgram(4);
    vst::AEffect* e = song->getAeffect();
    // Starts after the keyboard keys, which are not part of a stored program. The values are
    // passed on unclamped, which is why they can match exactly.
    for (int i = kGlobalFirst; i < kNumParams; ++i) e->setParameter(e, i, synth->getParameter(i));
    EXPECT_EQ(snapshot(*song).params, saved.params);
}

// Changes a copy, so one good chunk can serve for many cases.
Bytes damaged(const Bytes& good, const std::function<void(Bytes&)>& change) {
    Bytes b = good;
    change(b);
    return b;
}

TEST_F(ChunkTest, DamagedChunksChangeNothing) {
    auto source = fresh();
    editSong(*source, 6);
    const Bytes bank = chunkOf(*source, false);
    const Bytes program = chunkOf(*source, true);
    const size_t nameOfLast = nameAt(32);

    // Most cases break one thing in an otherwise good chunk, so a missing check can't hide behind
    // another. With "32 programs" the stated size stays 230112, while 32 records would need 36 +
    // 32 * 6972 = 223140.
    const struct {
        const char* what;
        Bytes chunk;
        bool asProgram;
    } cases[] = {
        {"empty", {}, false},
        {"one byte", Bytes{'V'}, false},
        {"header only", Bytes(bank.begin(), bank.begin() + kChunkHeaderSize), false},
        {"one byte short", Bytes(bank.begin(), bank.end() - 1), false},
        {"half a bank", Bytes(bank.begin(), bank.begin() + bank.size() / 2), false},
        {"wrong magic", damaged(bank, [](Bytes& b) { b[3] = 'X'; }), false},
        {"version 0", damaged(bank, [](Bytes& b) { putU32At(b, 4, 0); }), false},
        {"version 2", damaged(bank, [](Bytes& b) { putU32At(b, 4, 2); }), false},
        {"a program given as the bank", program, false},
        {"the bank given as a program", bank, true},
        {"a program that says it is a bank", damaged(program, [](Bytes& b) { putU32At(b, 8, 0); }), true},
        {"32 programs", damaged(bank, [](Bytes& b) { putU32At(b, 12, 32); }), false},
        {"two programs in a program chunk", damaged(program, [](Bytes& b) { putU32At(b, 12, 2); }), true},
        {"1736 values", damaged(bank, [](Bytes& b) { putU32At(b, 16, 1736); }), false},
        {"values from parameter 0", damaged(bank, [](Bytes& b) { putU32At(b, 20, 0); }), false},
        {"28-byte names", damaged(bank, [](Bytes& b) { putU32At(b, 24, 28); }), false},
        {"current program 33", damaged(bank, [](Bytes& b) { putU32At(b, 28, 33); }), false},
        {"current program -1", damaged(bank, [](Bytes& b) { putU32At(b, 28, 0xFFFFFFFF); }), false},
        {"size past the data", damaged(bank, [](Bytes& b) { putU32At(b, 32, uint32_t(b.size() + 4)); }), false},
        {"size short of the counts", damaged(bank, [](Bytes& b) { putU32At(b, 32, uint32_t(b.size() - 24)); }), false},
        {"huge size", damaged(bank, [](Bytes& b) { putU32At(b, 32, 0xFFFFFFF0); }), false},
        {"last name without an end", damaged(bank, [&](Bytes& b) { memset(&b[nameOfLast], 'a', kProgramNameSize); }), false},
        {"a value that is no number", damaged(bank, [](Bytes& b) { putU32At(b, valueAt(32, kNumParams - 1), 0x7FC00000); }), false},
    };

    // Two identical instances play the same note; one is handed every damaged chunk meanwhile.
    editSong(*synth, 3);
    // The twin gets the same edits and notes but no chunks, so it shows how the sound should go
    // on.
    auto twin = fresh();
    editSong(*twin, 3);
    const std::vector<MidiAt> notes = {noteOn(0, 60), noteOn(100, 64)};
    const Stereo a1 = render(*synth, notes, 4096), b1 = render(*twin, notes, 4096);
    // Taken after the first render and not before it, because the notes change the key parameters.
    const Snapshot before = snapshot(*synth);  // the keys held down included
    hostRecord().updateDisplay = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(restore(*synth, c.chunk, c.asProgram), 0) << c.what;
        // Compared after each case, so a partial load is reported under the chunk that caused it.
        EXPECT_EQ(snapshot(*synth), before) << c.what;
    }
    // A good size with a null pointer, then good data with a negative size: both must be refused
    // without reading.
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, intptr_t(bank.size()), nullptr), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, -5, const_cast<unsigned char*>(bank.data())), 0);
    EXPECT_EQ(hostRecord().updateDisplay, 0);
    // No new events: the held notes simply ring on. Equal output means that the refused chunks did
    // not disturb the sounding voices either.
    const Stereo a2 = render(*synth, {}, 8192), b2 = render(*twin, {}, 8192);
    EXPECT_EQ(a1.left, b1.left);
    EXPECT_EQ(a2.left, b2.left);
    EXPECT_EQ(a2.right, b2.right);
    EXPECT_GT(rms(a2.left), 1e-4);

    // The undamaged chunks themselves are taken.
    EXPECT_EQ(restore(*synth, bank, false), 1);
    EXPECT_EQ(restore(*synth, program, true), 1);
    Bytes padded = bank;
    // The header still says 230112 while 230120 bytes are passed. Data longer than the stated size
    // is accepted, shorter data is not.
    padded.resize(bank.size() + 8, 0);  // what follows the stated size is not read
    EXPECT_EQ(restore(*synth, padded, false), 1);
}

}  // namespace
}  // namespace velmora::test
