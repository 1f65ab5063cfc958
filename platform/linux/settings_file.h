// Location and reading of the user's settings file, velmora.conf.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Path of the settings file: $XDG_CONFIG_HOME/velmora/velmora.conf, or
// $HOME/.config/velmora/velmora.conf when XDG_CONFIG_HOME is unset, empty or relative.
// The arguments are the variables' values (null when unset). False when neither gives an
// absolute folder or the path does not fit.
bool settingsFilePath(const char* xdgConfigHome, const char* home, char* out, size_t capacity);

// How reading a settings file went: Read, Missing (no file there), Failed (no regular file,
// or a read error), or TooLarge (more than a settings file can be: kSettingsFileLimit bytes;
// what fitted was handed over).
enum class SettingsRead { Read, Missing, Failed, TooLarge };
constexpr size_t kSettingsFileLimit = 1 << 20;

// Reads the settings file at path, handing its bytes to take(user, data, length) chunk by
// chunk. Opened without blocking, so that a FIFO in its place cannot hang the caller.
SettingsRead readSettingsFile(const char* path, void (*take)(void* user, const char* data, size_t length), void* user);

// The folder named by the InstallDir line of the settings file at path (see
// install_dir_setting.h). False, with out empty, when the file is missing, is not a regular
// file, cannot be read or names no folder that fits.
bool readInstallDirSetting(const char* path, char* out, size_t capacity);

// Both of the above, for the settings file of the current environment.
bool userInstallDirSetting(char* out, size_t capacity);

}  // namespace velmora::linux_platform
