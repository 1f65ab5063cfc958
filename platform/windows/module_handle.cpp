#include "platform/windows/module_handle.h"

namespace velmora::windows_platform {

HMODULE ownModule() {
    // The module that holds this function's code; the reference count stays as it is.
    static const HMODULE module = [] {
        HMODULE found = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&ownModule), &found);
        return found;
    }();
    return module;
}

}  // namespace velmora::windows_platform
