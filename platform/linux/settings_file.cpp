#include "platform/linux/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/base/text_copy.h"
#include "platform/linux/install_dir_setting.h"

namespace velmora::linux_platform {
namespace {

constexpr char kFileInConfigHome[] = "velmora/velmora.conf";
constexpr char kFileInHome[] = ".config/velmora/velmora.conf";


bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

bool settingsFilePath(const char* xdgConfigHome, const char* home, char* out, size_t capacity) {
    if (isAbsolute(xdgConfigHome)) return joinPath(out, xdgConfigHome, kFileInConfigHome, capacity);
    if (isAbsolute(home)) return joinPath(out, home, kFileInHome, capacity);
    if (capacity > 0) out[0] = '\0';
    return false;
}

SettingsRead readSettingsFile(const char* path, void (*take)(void* user, const char* data, size_t length), void* user) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? SettingsRead::Missing : SettingsRead::Failed;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return SettingsRead::Failed;
    }
    char chunk[4096];
    size_t total = 0;
    SettingsRead result = SettingsRead::Read;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) result = SettingsRead::Failed;
        if (got <= 0) break;
        if (total + size_t(got) > kSettingsFileLimit) {
            take(user, chunk, kSettingsFileLimit - total);
            result = SettingsRead::TooLarge;
            break;
        }
        take(user, chunk, size_t(got));
        total += size_t(got);
    }
    close(fd);
    return result;
}

bool readInstallDirSetting(const char* path, char* out, size_t capacity) {
    if (capacity > 0) out[0] = '\0';
    // The setting is read from the first kSettingsFileLimit bytes of a larger file too.
    InstallDirParser parser;
    const SettingsRead read = readSettingsFile(
        path, [](void* p, const char* data, size_t length) { static_cast<InstallDirParser*>(p)->feed(data, length); },
        &parser);
    if (read != SettingsRead::Read && read != SettingsRead::TooLarge) return false;
    return parser.finish(out, capacity);
}

bool userInstallDirSetting(char* out, size_t capacity) {
    char path[4096];
    if (!settingsFilePath(getenv("XDG_CONFIG_HOME"), getenv("HOME"), path, sizeof path)) {
        if (capacity > 0) out[0] = '\0';
        return false;
    }
    return readInstallDirSetting(path, out, capacity);
}

}  // namespace velmora::linux_platform
