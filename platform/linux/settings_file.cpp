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

// A settings file is a few lines; anything past this is not read.
constexpr size_t kMaxFileBytes = 1 << 20;

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

bool settingsFilePath(const char* xdgConfigHome, const char* home, char* out, size_t capacity) {
    if (isAbsolute(xdgConfigHome)) return joinPath(out, xdgConfigHome, kFileInConfigHome, capacity);
    if (isAbsolute(home)) return joinPath(out, home, kFileInHome, capacity);
    if (capacity > 0) out[0] = '\0';
    return false;
}

bool readInstallDirSetting(const char* path, char* out, size_t capacity) {
    if (capacity > 0) out[0] = '\0';
    // Non-blocking, so that a FIFO in place of the file cannot hang the caller.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    InstallDirParser parser;
    char chunk[512];
    size_t total = 0;
    bool readFailed = false;
    while (total < kMaxFileBytes) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) readFailed = true;
        if (got <= 0) break;
        parser.feed(chunk, static_cast<size_t>(got));
        total += static_cast<size_t>(got);
    }
    close(fd);
    if (readFailed) return false;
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
