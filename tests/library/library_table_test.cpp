// The table the plug-in is built with against the sound files it is written from, and what
// loading a sound and filling the selection do to programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/params/param_map.h"
#include "core/params/programs/preset_file.h"
#include "core/params/programs/program_bank.h"
#include "core/params/programs/sound_library.h"
#include "resources/library/table/sound_source.h"

namespace velmora::library {
namespace {

// The text side of the comparison, read once through sources(). The constructor cannot report
// failure, so it leaves ok false and the reader's message in error; a test has to check ok or the
// sizes before it indexes the lists.
struct Sources {
    std::vector<std::string> categories, selection;
    std::vector<SoundSource> sounds;
    std::string error;
    bool ok = false;
    Sources() {
        const std::string folder = VELMORA_LIBRARY_DIR;
        // The && chain stops at the first reader that fails, so error is not overwritten by a
        // later one and the lists after it stay empty.
        ok = readList(folder + "/categories.txt", categories, error) &&
             readList(folder + "/selection.txt", selection, error) && readSoundFolder(folder + "/sounds", sounds, error);
    }
};

// The files are read on the first call and shared by the tests of this binary. The object is const
// and lives until exit, so pointers into its vectors stay valid.
const Sources& sources() {
    static const Sources s;
    return s;
}

// Linear search by exact name; the first match wins and null means no file has that name. The
// pointer refers to the shared sources, so the caller does not own it.
const SoundSource* sourceNamed(const std::string& name) {
    for (const SoundSource& s : sources().sounds)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(LibraryTable, MatchesTheSoundFiles) {
    const Sources& src = sources();
    ASSERT_TRUE(src.ok) << src.error;
    ASSERT_GE(librarySoundCount(), 48);
    // Equal counts catch a file that never reached the table, which the loop below cannot see
    // because it walks the table only. They also keep the category index within the file's list.
    ASSERT_EQ(librarySoundCount(), int(src.sounds.size()));
    ASSERT_EQ(libraryCategoryCount(), int(src.categories.size()));
    for (int k = 0; k < libraryCategoryCount(); ++k) EXPECT_EQ(libraryCategory(k), src.categories[std::size_t(k)]);
    // This cursor only moves forward. With menu order A, B and sounds in A, B, A, the third sound
    // runs it past the end and the order check fails.
    int category = 0;
    for (int i = 0; i < librarySoundCount(); ++i) {
        const LibrarySound& sound = librarySound(i);
        SCOPED_TRACE(sound.name);
        // Grouped by category in menu order.
        while (category < libraryCategoryCount() && std::strcmp(libraryCategory(category), sound.category) != 0)
            ++category;
        ASSERT_LT(category, libraryCategoryCount()) << "out of menu order: " << sound.category;
        const SoundSource* file = sourceNamed(sound.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->category, sound.category);
        EXPECT_EQ(file->author, sound.author);
        // The lists are compared as whole vectors, so order and count matter as well as values.
        // Both sides are narrowed to float, since the file's number need not have an exact float
        // form.
        std::vector<std::pair<int, float>> fromFile, fromTable;
        for (const SourceValue& v : file->values) fromFile.push_back({v.index, float(v.value)});
        // A negative number ends the table's list. Table numbers count from the first program
        // value while file indices count over all parameters, hence the kGlobalFirst offset.
        for (const ProgramValue* v = sound.values; v->number >= 0; ++v)
            fromTable.push_back({v->number + kGlobalFirst, float(v->value)});
        EXPECT_EQ(fromFile, fromTable);
    }
    // The loop above passes over a category without sounds, so emptiness needs its own check.
    for (int k = 0; k < libraryCategoryCount(); ++k) {
        const auto has = [&](const SoundSource& s) { return s.category == src.categories[std::size_t(k)]; };
        EXPECT_TRUE(std::any_of(src.sounds.begin(), src.sounds.end(), has)) << libraryCategory(k) << " is empty";
    }
}

// Loading writes a whole program: a new program's values, the sound's values over them, the name.
TEST(LibraryTable, LoadingASoundWritesAWholeProgram) {
    ProgramRecord fresh, record;
    fresh.setNew();
    // A filler other than the new program's values makes any value that loading leaves untouched
    // show up in the count below.
    for (float& v : record.values) v = 0.123f;
    const LibrarySound& sound = librarySound(librarySoundCount() - 1);
    loadLibrarySound(sound, record);
    EXPECT_STREQ(record.name, sound.name);
    int differing = 0, listed = 0;
    for (const ProgramValue* v = sound.values; v->number >= 0; ++v) {
        ++listed;
        // Here the number indexes the program's values directly, without the kGlobalFirst offset
        // that full parameter indices need.
        EXPECT_EQ(record.values[v->number], float(v->value));
    }
    // Only listed values may depart from a new program. Fewer may differ than are listed, because
    // a sound can list a value equal to the default; leftover filler would push the count above
    // the list's length.
    for (int k = 0; k < kProgramValues; ++k) differing += record.values[k] != fresh.values[k];
    EXPECT_LE(differing, listed);
    EXPECT_GT(differing, 0);
}

// The selection fills programs 5 to 33 in the order of selection.txt and leaves the factory
// programs alone; a bank as the plug-in makes it keeps its new programs.
TEST(LibraryTable, SelectionFillsProgramsFiveToThirtyThree) {
    // Static storage keeps two full banks of programs off the stack.
    static ProgramRecord bank[kNumPrograms], original[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    std::copy(std::begin(bank), std::end(bank), std::begin(original));
    // Index 4 is program 5, still a new program at this point, which shows that the factory setup
    // does not apply the selection by itself.
    EXPECT_STREQ(bank[4].name, "program 05");
    fillSelection(bank);
    // Stops the test here if the selection is short or was not read, since the loop below indexes
    // it by p - 4.
    ASSERT_EQ(sources().selection.size(), std::size_t(kNumPrograms - 4));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(std::memcmp(&bank[p], &original[p], sizeof bank[p]), 0) << p;
    std::vector<std::string> categories;
    for (int p = 4; p < kNumPrograms; ++p) {
        EXPECT_EQ(bank[p].name, sources().selection[std::size_t(p - 4)]);
        // Collects the category of each library sound that carries this program's name; a name the
        // library lacks adds nothing and leaves the total short.
        for (int i = 0; i < librarySoundCount(); ++i)
            if (bank[p].name == std::string(librarySound(i).name)) categories.push_back(librarySound(i).category);
    }
    EXPECT_EQ(categories.size(), std::size_t(kNumPrograms - 4));
    // unique removes only neighbouring duplicates, so the list has to be sorted before distinct
    // categories can be counted.
    std::sort(categories.begin(), categories.end());
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    EXPECT_GE(categories.size(), std::size_t(8)) << "a selection across the categories";
}

// Reads raw bytes without skipping whitespace. A file that cannot be opened gives an empty vector
// rather than an error.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Checks one bank file against programs built in memory. A failed assertion leaves only this
// function, so the caller still goes on to the next bank; the trace names the path.
void expectBank(const std::string& path, const std::vector<ProgramRecord>& expected) {
    SCOPED_TRACE(path);
    const std::vector<unsigned char> bytes = fileBytes(path);
    PresetReader reader;
    ASSERT_EQ(reader.open(bytes.data(), bytes.size(), PresetKind::Bank), PresetFault::None);
    ASSERT_EQ(reader.programCount(), int(expected.size()));
    for (int p = 0; p < reader.programCount(); ++p) {
        ProgramRecord record;
        reader.read(p, record);
        EXPECT_STREQ(record.name, expected[std::size_t(p)].name);
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
        // differ here. Names are compared as strings, so bytes after the terminator do not count.
        EXPECT_EQ(std::memcmp(record.values, expected[std::size_t(p)].values, sizeof record.values), 0) << record.name;
    }
}

// The banks installed with the plug-in read back as the library's programs, bit for bit.
TEST(LibraryBanks, ReadBackAsTheLibrarysPrograms) {
    // Each category has its own bank, holding its sounds in library order, and the category name
    // is the file name.
    for (int k = 0; k < libraryCategoryCount(); ++k) {
        std::vector<ProgramRecord> expected;
        for (int i = 0; i < librarySoundCount(); ++i)
            if (std::strcmp(librarySound(i).category, libraryCategory(k)) == 0) {
                // The new record needs no setNew, because loading writes every value.
                expected.emplace_back();
                loadLibrarySound(librarySound(i), expected.back());
            }
        expectBank(std::string(VELMORA_LIBRARY_BANKS) + "/" + libraryCategory(k) + ".fxb", expected);
    }
    // Rebuilt in the order the plug-in's bank needs: new programs, then factory programs, then the
    // selection over the slots after them.
    static ProgramRecord bank[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    fillSelection(bank);
    expectBank(std::string(VELMORA_LIBRARY_BANKS) + "/Selection.fxb", std::vector<ProgramRecord>(std::begin(bank), std::end(bank)));
}

// Damaged sound files are refused with the file and line named.
TEST(LibrarySoundFile, RefusesWhatASoundCannotHold) {
    // One sound file's text and a part of the error it must cause; a null message marks text that
    // must be accepted.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 signal type = 0.5\n", nullptr},
        {"name: A\ncategory: Bass\nauthor: x\nrow 9 signal type = 0.5\n", ":4: no parameter is called"},
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 signal type = half\n", ":4: \"half\" is not a number"},
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 signal type = 1.5\n", "does not take 1.5"},
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 mod 1 source = 16\n", "does not take 16"},
        {"name: A\ncategory: Bass\nauthor: x\nview help = 1\n", "a sound does not set"},
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 signal load = 1\n", "a sound does not set"},
        {"name: A\ncategory: Bass\nauthor: x\nrow 1 hidden 23 = 47\n", "a sound does not set"},
        {"name: A\ncategory: Bass\nauthor: x\nvolume = 0.5\nvolume = 0.6\n", ":5: \"volume\" set twice"},
        {"name: A\ncategory: Bass\nvolume = 0.5\n", "needs a name, a category and an author"},
        {"name: A name far longer than a program\ncategory: Bass\nauthor: x\n", "longer than 23"},
        {"name: A\ncolour: red\n", ":2: unknown field"},
    };
    // One path serves all cases; opening with "w" empties it each time.
    const std::string path = testing::TempDir() + "/library_case.sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text, f);
        // Closing flushes the text to disk before the reader opens the same path.
        std::fclose(f);
        SoundSource sound;
        std::string error;
        const bool read = readSoundSource(path, sound, error);
        if (!c.message) {
            EXPECT_TRUE(read) << error;
            continue;
        }
        EXPECT_FALSE(read);
        // Only a fragment is matched, so the path and the rest of the wording may vary.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora::library
