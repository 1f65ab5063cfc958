#include "platform/linux/installation_folder.h"

#include "platform/linux/binary_folder.h"
#include "core/base/text_copy.h"
#include "platform/linux/install_dir_setting.h"
#include "platform/linux/settings_file.h"
#include "platform/linux/standalone_folder.h"

#include <atomic>

namespace velmora::linux_platform {
namespace {

struct FolderSources {
    char setting[InstallDirParser::kMaxValueLength + 1];
    char binary[InstallDirParser::kMaxValueLength + 1];
};

std::atomic<bool> besideProgram{false};

FolderSources lookUpFolderSources() {
    FolderSources sources;
    if (besideProgram.load()) {
        sources.setting[0] = '\0';
        standaloneFolder(sources.binary, sizeof sources.binary);
        return sources;
    }
    userInstallDirSetting(sources.setting, sizeof sources.setting);
    ownBinaryFolder(sources.binary, sizeof sources.binary);
    return sources;
}

}  // namespace

void chooseInstallationFolder(const char* setting, const char* binaryFolder, char* out,
                              size_t capacity) {
    if (setting[0] != '\0' && copyWholeText(out, setting, capacity)) return;
    copyWholeText(out, binaryFolder, capacity);
}

void findInstallationBesideProgram() { besideProgram.store(true); }

void installationFolder(char* out, size_t capacity) {
    // Initialisation of a function-local static is thread-safe.
    static const FolderSources sources = lookUpFolderSources();
    chooseInstallationFolder(sources.setting, sources.binary, out, capacity);
}

}  // namespace velmora::linux_platform
