// The installation folder as the standalone program sees it. The program is installed in a
// folder of programs (/usr/local/bin, ~/.local/bin), away from the plug-in whose folder holds
// the manual and the samples programs name, so it looks for that folder where the install
// puts the plug-in beside it.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// The settings file's folder when it names one (as for the plug-in); else the first of the
// program's own folder (a build), programFolder/../lib/vst (an install as root) and
// home/.vst (a user's install) that holds poo/VelmoraManual.htm; else the program's folder.
void chooseStandaloneFolder(const char* setting, const char* programFolder, const char* home, char* out,
                            size_t capacity);

// The above for this process (looked up once).
void standaloneFolder(char* out, size_t capacity);

}  // namespace velmora::linux_platform
