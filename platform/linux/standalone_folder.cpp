/*
 * Finds the folder that holds the manual, trying a configured folder first and then a fixed list
 * of places. On its first call standaloneFolder runs lookUp, which gathers the setting, the
 * binary's folder and HOME for chooseStandaloneFolder, and that probes the places with
 * holdsManual. Later calls copy the kept result, so a setting changed meanwhile goes unseen until
 * the process restarts.
 */
#include "platform/linux/standalone_folder.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/base/text_copy.h"
#include "platform/linux/binary_folder.h"
#include "platform/linux/install_dir_setting.h"
#include "platform/linux/settings_file.h"

namespace velmora::linux_platform {
namespace {

constexpr size_t kFolderSize = InstallDirParser::kMaxValueLength + 1;

bool holdsManual(const char* folder) {
    char path[kFolderSize + 32];
    if (std::snprintf(path, sizeof path, "%s/poo/VelmoraManual.htm", folder) >= int(sizeof path)) return false;
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

struct Folder {
    char path[kFolderSize];
};

Folder lookUp() {
    Folder setting{}, program{}, result{};
    userInstallDirSetting(setting.path, sizeof setting.path);
    ownBinaryFolder(program.path, sizeof program.path);
    chooseStandaloneFolder(setting.path, program.path, std::getenv("HOME"), result.path, sizeof result.path);
    return result;
}

}  // namespace

void chooseStandaloneFolder(const char* setting, const char* programFolder, const char* home, char* out,
                            size_t capacity) {
    // The setting wins without a look for the manual; one that copyWholeText refuses falls through
    // to the search.
    if (setting[0] != '\0' && copyWholeText(out, setting, capacity)) return;
    char candidate[kFolderSize + 16];
    const bool homeUsable = home && home[0] == '/';
    const char* formats[] = {"%s", "%s/../lib/vst", "%s/.vst"};
    for (int i = 0; i < 3; ++i) {
        const char* base = i == 2 ? (homeUsable ? home : nullptr) : programFolder;
        if (!base || !base[0]) continue;
        if (std::snprintf(candidate, sizeof candidate, formats[i], base) >= int(sizeof candidate)) continue;
        if (holdsManual(candidate)) {
            // A folder with ".." in it, as programs name samples relative to it: made plain.
            char plain[PATH_MAX];
            // With no links on the way, /usr/local/bin/../lib/vst becomes /usr/local/lib/vst. When
            // either call fails, the next candidate is tried.
            if (realpath(candidate, plain) && copyWholeText(out, plain, capacity)) return;
        }
    }
    copyWholeText(out, programFolder, capacity);
}

void standaloneFolder(char* out, size_t capacity) {
    static const Folder folder = lookUp();
    copyWholeText(out, folder.path, capacity);
}

}  // namespace velmora::linux_platform
