#include "platform/windows/tuning_dialog.h"

#include <cstring>

#include "platform/windows/dialog_error_texts.h"
#include "platform/windows/win32.h"
#include <commdlg.h>

namespace velmora::windows_platform {

namespace {

constexpr size_t kFileCapacity = 512;
constexpr DWORD kStructSize = 76;  // without the fields added in Windows 2000
constexpr DWORD kFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

constexpr char kScaleFilters[] = "Scala scale (.scl)\0*.scl\0All files\0*.*\0";
constexpr char kMappingFilters[] = "Scala keyboard mapping (.kbm)\0*.kbm\0All files\0*.*\0";

}  // namespace

bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return false;
    char file[kFileCapacity] = {};
    const size_t start = strnlen(path, capacity);
    if (start < sizeof file) std::memcpy(file, path, start);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = kStructSize;
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.lpstrFilter = keyMapping ? kMappingFilters : kScaleFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = title;
    dialog.Flags = kFlags;

    if (GetOpenFileNameA(&dialog)) {
        const size_t length = strnlen(file, sizeof file);
        if (length == 0 || length >= sizeof file || length >= capacity) return false;
        std::memcpy(path, file, length + 1);
        return true;
    }
    if (const char* text = dialogErrorText(CommDlgExtendedError()))
        MessageBoxA(static_cast<HWND>(owner), text, "!", MB_OK);
    return false;
}

}  // namespace velmora::windows_platform
