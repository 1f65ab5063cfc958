#include "platform/linux/settings_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velmora::linux_platform {
namespace {

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}

// The folder that holds path, and the ones above it, made where missing.
bool makeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& text, mode_t mode) {
    if (!makeParentFolders(path)) return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = fchmod(fd, mode) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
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
