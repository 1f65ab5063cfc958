#include "platform/windows/installation_folder.h"

#include <cstring>

#include "platform/windows/registry_text.h"

namespace velmora::windows_platform {

namespace {

constexpr size_t kFolderCapacity = 512;  // up to 511 characters
constexpr char kDefaultPluginFolder[] = "C:\\Program Files\\Cubase VST32\\Vstplugins";

// Copies a folder without trailing backslashes (paths are built by appending a separator and
// a name); one that does not fit is not known.
void copyFolder(const char* folder, char* out, size_t capacity) {
    size_t length = std::strlen(folder);
    while (length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/')) --length;
    if (length + 1 > capacity) length = 0;
    std::memcpy(out, folder, length);
    out[length] = '\0';
}

}  // namespace

void installationFolder(char* out, size_t capacity) {
    if (capacity == 0) return;
    char folder[kFolderCapacity];
    if (!readMachineString("SOFTWARE\\Morvex\\Velmora", "InstallDir", folder, sizeof folder)) folder[0] = '\0';
    copyFolder(folder, out, capacity);
}

void manualFolder(char* out, size_t capacity) {
    if (capacity == 0) return;
    char folder[kFolderCapacity];
    if (!readMachineString("SOFTWARE\\Morvex\\Velmora", "InstallDir", folder, sizeof folder) &&
        !readMachineString("SOFTWARE\\VST", "VSTPluginsPath", folder, sizeof folder))
        std::memcpy(folder, kDefaultPluginFolder, sizeof kDefaultPluginFolder);
    copyFolder(folder, out, capacity);
}

}  // namespace velmora::windows_platform
