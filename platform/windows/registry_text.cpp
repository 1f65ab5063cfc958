#include "platform/windows/registry_text.h"

#include "platform/windows/win32.h"

namespace velmora::windows_platform {

bool readMachineString(const char* key, const char* name, char* out, size_t capacity) {
    if (capacity == 0) return false;
    out[0] = '\0';
    HKEY opened = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, key, &opened) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    // One byte is kept back: a stored string need not end in a zero.
    DWORD size = DWORD(capacity - 1);
    const LONG result = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size > capacity - 1) {
        out[0] = '\0';
        return false;
    }
    out[size] = '\0';
    return true;
}

}  // namespace velmora::windows_platform
