// The instrument's installation folder on Windows: the "InstallDir" string of
// HKEY_LOCAL_MACHINE\SOFTWARE\Morvex\Velmora, as the installer writes it.
#pragma once

#include <cstddef>

namespace velmora::windows_platform {

// Writes the folder without trailing backslashes into out (capacity bytes, always
// terminated); empty when the key or the value is missing.
void installationFolder(char* out, size_t capacity);

// The folder of the manual: the installation folder, else the "VSTPluginsPath" string of
// HKEY_LOCAL_MACHINE\SOFTWARE\VST, else "C:\Program Files\Cubase VST32\Vstplugins".
void manualFolder(char* out, size_t capacity);

}  // namespace velmora::windows_platform
