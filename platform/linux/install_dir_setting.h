// Parser for the InstallDir line of the settings file (velmora.conf).
//
// The file is plain text, one setting per line. The line "InstallDir=<folder>" names the
// installation folder: the key must start the line and be followed directly by '='; spaces
// and tabs (and a carriage return) around the value are ignored, as are trailing '/' characters. Lines beginning
// with '#' and all other lines are ignored. When several InstallDir lines are present, the
// last one counts. The folder must be absolute; an empty, relative or overlong value names
// no folder.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

class InstallDirParser {
public:
    // The longest folder the parser keeps (Linux PATH_MAX without the terminator).
    static constexpr size_t kMaxValueLength = 4095;

    // Feeds the next piece of the file; pieces may split lines anywhere.
    void feed(const char* data, size_t length);

    // Ends the input and writes the folder into out (capacity bytes). False, with out empty,
    // when the text names no folder or the folder does not fit.
    bool finish(char* out, size_t capacity);

private:
    enum class State { Key, ValueStart, Value, SkipLine };

    void take(char c);
    void endLine();

    State state_ = State::Key;
    size_t keyMatched_ = 0;

    // The value of the line being read, leading blanks skipped.
    char value_[kMaxValueLength + 1] = {};
    size_t valueLength_ = 0;
    bool valueInvalid_ = false;

    // The value of the last complete InstallDir line.
    char setting_[kMaxValueLength + 1] = {};
    size_t settingLength_ = 0;
    bool haveSetting_ = false;
    bool settingInvalid_ = false;
};

// Parses a whole settings text; see InstallDirParser::finish for the result.
bool parseInstallDirSetting(const char* text, size_t length, char* out, size_t capacity);

}  // namespace velmora::linux_platform
