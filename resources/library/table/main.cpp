// Writes the library's table: velmora-library-table LIBRARY_FOLDER OUTPUT.cpp. The folder holds
// categories.txt (the categories in menu order), selection.txt (the 29 sounds of programs 5 to
// 33, by name) and sounds/*.sound.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/params/param_map.h"
#include "resources/library/table/sound_source.h"

namespace {

using velmora::library::SoundSource;

// A quote or backslash gets a backslash before it, since either would break the generated literal:
// say "hi" is written "say \"hi\"".
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Seventeen significant digits bring a double back exactly when the table is compiled; 0.1 is
// written 0.10000000000000001.
std::string number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Returns 1 so that main can report and leave in one statement; wrong usage returns 2 instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "velmora-library-table: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora-library-table LIBRARY_FOLDER OUTPUT.cpp\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::string error;
    std::vector<std::string> categories, selection;
    std::vector<SoundSource> sounds;
    // The first reader to fail stops the chain, so error holds its message.
    if (!velmora::library::readList(folder + "/categories.txt", categories, error) ||
        !velmora::library::readList(folder + "/selection.txt", selection, error) ||
        !velmora::library::readSoundFolder(folder + "/sounds", sounds, error))
        return fail(error);

    // The sounds grouped by category in menu order, each group in file order.
    std::vector<const SoundSource*> ordered;
    // ordered points into sounds, so sounds must not change from here on.
    for (const std::string& category : categories) {
        const std::size_t before = ordered.size();
        for (const SoundSource& sound : sounds)
            if (sound.category == category) ordered.push_back(&sound);
        if (ordered.size() == before) return fail("category \"" + category + "\" has no sound");
    }
    // Such a sound matched no category above and would otherwise drop out of the table unnoticed.
    for (const SoundSource& sound : sounds)
        if (std::find(categories.begin(), categories.end(), sound.category) == categories.end())
            return fail(sound.file + ": category \"" + sound.category + "\" is not in categories.txt");
    // The first 4 programs do not come from the selection, so a bank of 33 needs 29 names.
    if (int(selection.size()) != velmora::kNumPrograms - 4)
        return fail("selection.txt names " + std::to_string(selection.size()) + " sounds, not " +
                    std::to_string(velmora::kNumPrograms - 4));
    std::vector<int> chosen;
    for (const std::string& name : selection) {
        // The position is taken in ordered, not in sounds, because kLibrarySounds is written in
        // that order and kLibrarySelection indexes it.
        int found = -1;
        for (std::size_t i = 0; i < ordered.size(); ++i)
            if (ordered[i]->name == name) found = int(i);
        if (found < 0) return fail("selection.txt: no sound is called \"" + name + "\"");
        chosen.push_back(found);
    }

    // The whole text is built in memory before the output is opened, so a check that fails above
    // leaves an existing file untouched.
    std::string t = "// Written by velmora-library-table from resources/library/; edit the sound files instead.\n"
                    "#include \"core/params/programs/library_table.h\"\n\nnamespace velmora {\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        // file begins with the folder and a slash; skipping both leaves a path such as
        // sounds/bass.sound.
        t += "// " + ordered[i]->file.substr(folder.size() + 1) + "\nconst ProgramValue kSound" + std::to_string(i) +
             "[] = {\n";
        for (const auto& value : ordered[i]->values)
            t += "    {" + std::to_string(value.index - velmora::kGlobalFirst) + ", " + number(value.value) + "},\n";
        // An index of -1 ends each list. It cannot clash with a value, since readSoundSource
        // refuses parameters below kGlobalFirst, and it keeps the array from being empty for a
        // sound without values.
        t += "    {-1, 0},\n};\n\n";
    }
    t += "}  // namespace\n\nconst char* const kLibraryCategories[] = {\n";
    for (const std::string& category : categories) t += "    " + quoted(category) + ",\n";
    t += "};\nconst int kLibraryCategoryCount = " + std::to_string(categories.size()) + ";\n\n";
    t += "const LibrarySound kLibrarySounds[] = {\n";
    for (std::size_t i = 0; i < ordered.size(); ++i)
        t += "    {" + quoted(ordered[i]->name) + ", " + quoted(ordered[i]->category) + ", " +
             quoted(ordered[i]->author) + ", kSound" + std::to_string(i) + "},\n";
    t += "};\nconst int kLibrarySoundCount = " + std::to_string(ordered.size()) + ";\n\n";
    t += "const int kLibrarySelection[kSelectionSize] = {";
    for (std::size_t i = 0; i < chosen.size(); ++i) t += (i ? ", " : "") + std::to_string(chosen[i]);
    t += "};\n\n}  // namespace velmora\n";

    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(argv[2], std::ios::binary);
    out << t;
    // Closing flushes the buffered text, so a full disk shows in the stream's state before it is
    // tested.
    out.close();
    if (!out) return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
