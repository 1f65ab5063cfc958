// The user's Desktop and Music folders, as the desktop names them in user-dirs.dirs
// ($XDG_CONFIG_HOME, else ~/.config), else ~/Desktop and ~/Music.
#pragma once

#include <string>

namespace velmora::linux_platform {

enum class UserFolder { Desktop, Music };

// The folder's path (it need not exist); empty when home is empty. xdgConfigHome and home are
// the variables' values (null when unset).
std::string userFolder(UserFolder which, const char* xdgConfigHome, const char* home);

}  // namespace velmora::linux_platform
