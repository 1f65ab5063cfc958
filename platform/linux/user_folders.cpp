#include "platform/linux/user_folders.h"

#include <cstring>
#include <fstream>

namespace velmora::linux_platform {
namespace {

// The value of a line such as XDG_MUSIC_DIR="$HOME/Music": "$HOME/" stands for the home
// folder; anything else must be absolute. Empty when the line names no folder.
std::string folderOfLine(const std::string& line, const std::string& key, const std::string& home) {
    if (line.compare(0, key.size(), key) != 0) return {};
    std::string value = line.substr(key.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
    value = value.substr(1, value.size() - 2);
    if (value.compare(0, 6, "$HOME/") == 0) value = home + value.substr(5);
    else if (value == "$HOME") value = home;
    if (value.empty() || value[0] != '/') return {};
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

}  // namespace

std::string userFolder(UserFolder which, const char* xdgConfigHome, const char* home) {
    if (home == nullptr || home[0] != '/') return {};
    std::string homeFolder = home;
    while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
    const std::string config = xdgConfigHome != nullptr && xdgConfigHome[0] == '/' ? std::string(xdgConfigHome)
                                                                                    : homeFolder + "/.config";
    const std::string key = which == UserFolder::Desktop ? "XDG_DESKTOP_DIR=" : "XDG_MUSIC_DIR=";
    std::string named;
    std::ifstream file(config + "/user-dirs.dirs");
    for (std::string line; file && std::getline(file, line) && line.size() < 4096;) {
        if (std::string folder = folderOfLine(line, key, homeFolder); !folder.empty()) named = folder;
    }
    // A folder set to the home folder itself means the desktop has none of that kind.
    if (!named.empty()) return named == homeFolder ? std::string() : named;
    return homeFolder + (which == UserFolder::Desktop ? "/Desktop" : "/Music");
}

}  // namespace velmora::linux_platform
