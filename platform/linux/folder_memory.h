// The folders the sample chooser was last used in, kept in the settings file (velmora.conf):
// the line "LastFolder=<folder>" names the last one, "RecentFolder=<folder>" lines the ones
// before it, newest first. The values follow the rules of InstallDir (absolute, blanks around
// them and trailing '/' dropped). The file is rewritten through a temporary file and a rename,
// with every other line kept as it was; a file that cannot be read whole is left alone.
#pragma once

#include <string>
#include <vector>

namespace velmora::linux_platform {

// How many folders are kept, the last used one among them.
constexpr size_t kRememberedFolders = 6;

// The folders of the settings file at path, the last used first, each once; empty when the
// file is missing, unreadable or holds none.
std::vector<std::string> readRememberedFolders(const char* path);

// Makes folder (absolute) the last used one in the settings file at path, creating the file
// and its folder when missing. False when nothing was written: the folder cannot be kept on
// one line, the file cannot be read whole, or writing failed (the old file then stays).
bool rememberFolder(const char* path, const std::string& folder);

// Both of the above, for the settings file of the current environment.
std::vector<std::string> userRememberedFolders();
bool rememberUserFolder(const std::string& folder);

}  // namespace velmora::linux_platform
