// Finds installed third-party plug-in binaries by file name.
#pragma once

#include <string>

namespace hosttest {

// Searches /usr/lib/vst and /usr/lib/lxvst (and their subfolders) for a
// file called `fileName`. Returns its path, or an empty string.
std::string findInstalledPlugin(const std::string& fileName);

// The message for a missing plug-in, naming the Debian package to install.
std::string missingPluginMessage(const std::string& fileName, const std::string& package);

}  // namespace hosttest
