#include "platform/linux/settings_rewrite.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/linux/whole_file.h"

namespace velmora::linux_platform {
namespace {

// The folder that holds path, and the ones above it, made where missing.
bool makeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes text as the file at path, through a temporary file and a rename.
bool replaceFile(const std::string& path, const std::string& text, mode_t mode) {
    return makeParentFolders(path) && replaceWholeFile(path.c_str(), text.data(), text.size(), mode);
}

}  // namespace

SettingsRead readSettingsText(const char* path, std::string& text) {
    text.clear();
    const SettingsRead read = readSettingsFile(
        path, [](void* t, const char* data, size_t length) { static_cast<std::string*>(t)->append(data, length); },
        &text);
    return read == SettingsRead::TooLarge ? SettingsRead::Failed : read;
}

std::vector<std::string> settingsLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool settingsLineHas(const std::string& line, const char* key) { return line.compare(0, strlen(key), key) == 0; }

bool replaceSettingsFile(const char* path, const std::string& text) {
    std::string target = path;
    // A settings file that is a link (to a dotfiles folder, say) stays one: its target is replaced.
    if (struct stat link; lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) return false;
        target = resolved;
        free(resolved);
    }
    mode_t mode = 0644;
    if (struct stat info; stat(target.c_str(), &info) == 0) mode = info.st_mode & 07777;
    return replaceFile(target, text, mode);
}

bool userSettingsPath(std::string& path) {
    char buffer[4096];
    if (!settingsFilePath(getenv("XDG_CONFIG_HOME"), getenv("HOME"), buffer, sizeof buffer)) return false;
    path = buffer;
    return true;
}

}  // namespace velmora::linux_platform
