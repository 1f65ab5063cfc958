#include "platform/windows/shell_document.h"

#include <cstdint>

#include "platform/windows/win32.h"
#include <shellapi.h>

namespace velmora::windows_platform {

bool openDocument(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    const HINSTANCE result = ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<intptr_t>(result) > 32;
}

bool searchFile(const char* name, char* out, size_t capacity) {
    if (capacity == 0) return false;
    out[0] = '\0';
    if (name == nullptr || name[0] == '\0' || capacity > 0x7fffffff) return false;
    // The length without the zero when it fits, the size needed when it does not, 0 when
    // the file is not there.
    const DWORD length = SearchPathA("C:", name, nullptr, DWORD(capacity), out, nullptr);
    if (length == 0 || length >= capacity) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace velmora::windows_platform
