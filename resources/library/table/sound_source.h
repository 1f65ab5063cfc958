// A library sound as its data file holds it: a name, a category, an author line and the values
// that differ from a new program, each by the parameter's name as velmora-render --set takes it.
//
//   # a comment
//   name: Round Bass
//   category: Bass
//   author: Velmora sound team
//   row 1 signal type = 0.5
//   row 1 mod 1 source = 7
#pragma once

#include <string>
#include <vector>

namespace velmora::library {

struct SourceValue {
    std::string parameter;  // as written
    int index = -1;         // the host parameter it names
    double value = 0;
};

struct SoundSource {
    std::string file;
    std::string name, category, author;
    std::vector<SourceValue> values;  // in the file's order
};

// Reads one data file. On failure returns false with `error` naming the file and line.
bool readSoundSource(const std::string& path, SoundSource& sound, std::string& error);

// Reads a list file: one entry a line, blank lines and '#' comments skipped.
bool readList(const std::string& path, std::vector<std::string>& entries, std::string& error);

// Every data file of a folder (files ending in ".sound"), sorted by file name.
bool readSoundFolder(const std::string& folder, std::vector<SoundSource>& sounds, std::string& error);

}  // namespace velmora::library
