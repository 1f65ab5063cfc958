// Location and reading of the user's settings file, velmora.conf.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Path of the settings file: $XDG_CONFIG_HOME/velmora/velmora.conf, or
// $HOME/.config/velmora/velmora.conf when XDG_CONFIG_HOME is unset, empty or relative.
// The arguments are the variables' values (null when unset). False when neither gives an
// absolute folder or the path does not fit.
bool settingsFilePath(const char* xdgConfigHome, const char* home, char* out, size_t capacity);

// The folder named by the InstallDir line of the settings file at path (see
// install_dir_setting.h). False, with out empty, when the file is missing, is not a regular
// file, cannot be read or names no folder that fits.
bool readInstallDirSetting(const char* path, char* out, size_t capacity);

// Both of the above, for the settings file of the current environment.
bool userInstallDirSetting(char* out, size_t capacity);

}  // namespace velmora::linux_platform
