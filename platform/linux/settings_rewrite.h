// Reading the settings file (velmora.conf) whole and writing it again: for the settings the
// instrument keeps itself (the chooser's folders, the editor's zoom). A rewrite goes through a
// temporary file and a rename, with the file's mode kept and a link kept a link.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/settings_file.h"

namespace velmora::linux_platform {

// The whole file at path into text: Read, Missing (text empty) or Failed (it cannot be read
// whole: no regular file, a read error, or too large).
SettingsRead readSettingsText(const char* path, std::string& text);

// The text's lines without their line ends.
std::vector<std::string> settingsLines(const std::string& text);

// True when the line starts with key.
bool settingsLineHas(const std::string& line, const char* key);

// Writes text as the file at path (the target of a link there), making missing folders, as
// replaceWholeFile does. The file keeps its mode (0644 for a new one).
bool replaceSettingsFile(const char* path, const std::string& text);

// The settings file of the current environment; false when there is none.
bool userSettingsPath(std::string& path);

}  // namespace velmora::linux_platform
