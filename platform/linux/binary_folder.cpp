#include "platform/linux/binary_folder.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>

#include "core/base/text_copy.h"

namespace velmora::linux_platform {

bool binaryFolderOf(const void* address, char* out, size_t capacity) {
    if (capacity > 0) out[0] = '\0';
    Dl_info info;
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) return false;

    // The main program's link map has an empty name and dladdr reports argv[0] for it, which
    // can be anything; the kernel knows the real file.
    const bool mainProgram = map == nullptr || map->l_name == nullptr || map->l_name[0] == '\0';
    const char* binary = mainProgram ? "/proc/self/exe" : map->l_name;

    char resolved[PATH_MAX];
    if (realpath(binary, resolved) == nullptr) return false;
    const char* lastSlash = strrchr(resolved, '/');
    // A binary directly in "/" has no folder that can be written without a trailing separator.
    if (lastSlash == nullptr || lastSlash == resolved) return false;
    return copyWholeText(out, resolved, static_cast<size_t>(lastSlash - resolved), capacity);
}

bool ownBinaryFolder(char* out, size_t capacity) {
    return binaryFolderOf(reinterpret_cast<const void*>(&ownBinaryFolder), out, capacity);
}

}  // namespace velmora::linux_platform
