/*
 * Reads, replaces and removes files kept in the settings file's folder. Each operation first has
 * userFilePath turn the plain name into a path, and gives up when that fails. Reading gathers the
 * chunks from readSettingsFile in a Reading; writing makes the folders first, because
 * replaceWholeFile creates its temporary file there.
 */
#include "platform/linux/user_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/settings_file.h"
#include "platform/linux/whole_file.h"

namespace velmora::linux_platform {
namespace {

// The user file's path: the settings file's folder and the name, which must be a plain name.
bool userFilePath(const char* name, std::string& path) {
    // A slash or a dot name could lead out of the settings folder.
    if (!name || !name[0] || strchr(name, '/') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
    char settings[4096];
    if (!settingsFilePath(getenv("XDG_CONFIG_HOME"), getenv("HOME"), settings, sizeof settings)) return false;
    path = settings;
    path.resize(path.rfind('/') + 1);
    path += name;
    return true;
}

// The settings folder and the ones above it, made where missing.
bool makeFolders(const std::string& path) {
    // Starting at 1 skips the root's slash, and the last part is never made: /a/b/f makes /a, then
    // /a/b.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST) return false;
    return true;
}

struct Reading {
    char* out;
    size_t capacity;
    size_t length;
    bool overflow;
};

}  // namespace

bool readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
    length = 0;
    if (capacity) out[0] = '\0';
    std::string path;
    if (capacity == 0 || !userFilePath(name, path)) return false;
    Reading r{out, capacity, 0, false};
    const SettingsRead read = readSettingsFile(
        path.c_str(),
        [](void* user, const char* data, size_t n) {
            Reading& r = *static_cast<Reading*>(user);
            // The >= keeps a byte for the terminator: capacity 8 takes 7 bytes in all. After an
            // overflow, later chunks are dropped too.
            if (r.overflow || r.length + n >= r.capacity) {
                r.overflow = true;
                return;
            }
            memcpy(r.out + r.length, data, n);
            r.length += n;
        },
        &r);
    if (read != SettingsRead::Read || r.overflow) {
        out[0] = '\0';
        return false;
    }
    out[r.length] = '\0';
    length = r.length;
    return true;
}

bool writeUserFile(const char* name, const char* text, size_t length) {
    std::string path;
    return userFilePath(name, path) && makeFolders(path) && replaceWholeFile(path.c_str(), text, length, 0644);
}

bool removeUserFile(const char* name) {
    std::string path;
    // A file that was not there counts as removed.
    return userFilePath(name, path) && (unlink(path.c_str()) == 0 || errno == ENOENT);
}

}  // namespace velmora::linux_platform
