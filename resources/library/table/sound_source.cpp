/*
 * Turns the library's text files into checked data for the table writer. readSoundFolder finds the
 * sound files and hands each to readSoundSource, which splits lines into fields and values, looks
 * parameters up in the catalogue and refuses what soundMaySet or the parameter's range forbids.
 * readList covers the plain lists. The readers stop at the first problem and describe it in error,
 * so their output is complete only after they return true.
 */
#include "resources/library/table/sound_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <dirent.h>
#include <fstream>

#include "core/params/catalogue/catalogue_names.h"
#include "core/params/param_map.h"
#include "core/params/programs/program_bank.h"

namespace velmora::library {

namespace {

// A carriage return counts as blank, so files with Windows line ends read the same. Text of blanks
// alone gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Sizes are compared first because std::equal reads as many characters of b as a has. tolower gets
// unsigned characters, since most negative values are undefined there.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The position in the catalogue doubles as the host parameter's index, which soundMaySet and the
// table writer count from.
int findParameter(const std::string& name) {
    const auto& params = render::catalogueParams();
    for (int i = 0; i < int(params.size()); ++i)
        if (sameIgnoringCase(params[std::size_t(i)].name, name)) return i;
    return -1;
}

// A sound sets what a player sets: the panel's controls and a row's key range and note
// settings. Not the keys, the module windows, the manual button, the load button and note
// markers (which act when set), nor a sample path.
bool soundMaySet(int index) {
    if (index < kGlobalFirst || index == kGlobalFirst + 4) return false;
    if (index < kRowFirst) return true;
    // The remainder is the position within a row, so one set of rules serves every row.
    const int local = (index - kRowFirst) % kRowSize;
    if (local >= 3 && local <= 7) return false;
    // Allowed whatever the everyday flag says, just as the range above is refused whatever it
    // says.
    if (local >= 536 && local <= 539) return true;
    return render::catalogueParams()[std::size_t(index)].everyday;
}

}  // namespace

bool readSoundSource(const std::string& path, SoundSource& sound, std::string& error) {
    sound = SoundSource{};
    sound.file = path;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number matches a text editor's.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // A # starts a comment anywhere, even inside a name. Without one, find returns npos and
        // substr keeps the whole line.
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const auto equals = line.find('=');
        const auto colon = line.find(':');
        // An equals sign anywhere makes this a value line, so a name or author cannot contain one.
        if (equals == std::string::npos && colon != std::string::npos) {
            const std::string key = trimmed(line.substr(0, colon));
            const std::string text = trimmed(line.substr(colon + 1));
            std::string* field = key == "name" ? &sound.name : key == "category" ? &sound.category
                                 : key == "author"                            ? &sound.author
                                                                              : nullptr;
            if (!field) {
                error = where + "unknown field \"" + key + "\" (name, category, author)";
                return false;
            }
            // Only a field with text counts as given; one left empty is caught by the check after
            // the loop.
            if (!field->empty()) {
                error = where + "\"" + key + "\" given twice";
                return false;
            }
            *field = text;
            continue;
        }
        if (equals == std::string::npos) {
            error = where + "expected PARAMETER = VALUE or name:, category:, author:";
            return false;
        }
        SourceValue value;
        value.parameter = trimmed(line.substr(0, equals));
        const std::string text = trimmed(line.substr(equals + 1));
        const char* end = text.data() + text.size();
        // from_chars ignores the locale, and the whole text must be used up: 0,5 stops at the
        // comma and is refused, as is an empty value.
        if (auto [ptr, failed] = std::from_chars(text.data(), end, value.value); failed != std::errc() || ptr != end) {
            error = where + "\"" + text + "\" is not a number";
            return false;
        }
        value.index = findParameter(value.parameter);
        if (value.index < 0) {
            error = where + "no parameter is called \"" + value.parameter + "\"";
            return false;
        }
        if (!soundMaySet(value.index)) {
            error = where + "a sound does not set \"" + value.parameter + "\"";
            return false;
        }
        const render::CatalogueParam& param = render::catalogueParams()[std::size_t(value.index)];
        // A parameter that takes any number allows 0 to 127, a menu of 8 entries allows 0 up to
        // but not including 8, and the rest allow 0 to 1. A parsed nan fails these comparisons and
        // is refused.
        const bool inRange = param.anyNumber ? value.value >= 0 && value.value <= 127
                             : param.menuEntries > 0 ? value.value >= 0 && value.value < param.menuEntries
                                                     : value.value >= 0 && value.value <= 1;
        if (!inRange) {
            error = where + "\"" + value.parameter + "\" does not take " + text;
            return false;
        }
        // Compared by index, so two spellings that differ only in case count as the same
        // parameter.
        for (const SourceValue& earlier : sound.values)
            if (earlier.index == value.index) {
                error = where + "\"" + value.parameter + "\" set twice";
                return false;
            }
        sound.values.push_back(value);
    }
    if (sound.name.empty() || sound.category.empty() || sound.author.empty()) {
        error = path + ": a sound needs a name, a category and an author";
        return false;
    }
    // size counts bytes, so a character stored in several bytes counts as several.
    if (sound.name.size() >= std::size_t(kProgramNameSize)) {
        error = path + ": the name \"" + sound.name + "\" is longer than " + std::to_string(kProgramNameSize - 1) +
                " characters";
        return false;
    }
    return true;
}

// Entries keep the file's order, which main uses as menu order and program order. An empty file is
// no error.
bool readList(const std::string& path, std::vector<std::string>& entries, std::string& error) {
    entries.clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line.substr(0, line.find('#')));
        if (!line.empty()) entries.push_back(line);
    }
    return true;
}

bool readSoundFolder(const std::string& folder, std::vector<SoundSource>& sounds, std::string& error) {
    sounds.clear();
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        error = folder + ": cannot be read";
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".sound") == 0) names.push_back(name);
    }
    // Closed before any sound is read, so the early returns below need not do it.
    closedir(dir);
    // readdir promises no order; sorting keeps the generated table the same from one machine to
    // the next.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        SoundSource sound;
        if (!readSoundSource(folder + "/" + name, sound, error)) return false;
        // main picks the selection by name, so two sounds may not share one.
        for (const SoundSource& earlier : sounds)
            if (earlier.name == sound.name) {
                error = sound.file + ": the name \"" + sound.name + "\" is taken by " + earlier.file;
                return false;
            }
        sounds.push_back(std::move(sound));
    }
    return true;
}

}  // namespace velmora::library
