#include "platform/windows/installation_folder.h"

#include <cstring>

#include "platform/windows/registry_text.h"

namespace velmora::windows_platform {

namespace {
constexpr size_t kFolderCapacity = 512;  // up to 511 characters
}

void installationFolder(char* out, size_t capacity) {
    if (capacity == 0) return;
    char folder[kFolderCapacity];
    if (!readMachineString("SOFTWARE\\Morvex\\Velmora", "InstallDir", folder, sizeof folder)) folder[0] = '\0';
    // Paths are built by appending a separator and a name.
    size_t length = std::strlen(folder);
    while (length > 0 && (folder[length - 1] == '\\' || folder[length - 1] == '/')) folder[--length] = '\0';
    if (length + 1 > capacity) length = 0;  // a folder that does not fit is not known
    std::memcpy(out, folder, length);
    out[length] = '\0';
}

}  // namespace velmora::windows_platform
