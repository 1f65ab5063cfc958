#include "platform/windows/sample_dialog.h"

#include <cstring>

#include "platform/windows/dialog_error_texts.h"
#include "platform/windows/win32.h"
#include <commdlg.h>

namespace velmora::windows_platform {

namespace {

constexpr size_t kFileCapacity = 512;
// The structure's size without the fields added in Windows 2000.
constexpr DWORD kStructSize = 76;
constexpr DWORD kFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
static_assert(kFlags == 0x81824);

// Name and patterns of each filter, the list ended by an empty name.
constexpr char kFilters[] =
    "All compatible samples (.wav .aif .aiff)\0*.wav;*.aif;*.aiff;\0"
    "Wave files (.wav)\0*.wav\0"
    "Aiff files (.aif .aiff)\0*.aif;*.aiff\0";

// The explorer-style dialog calls this for its (empty) child dialog; the selected file's path
// comes from the dialog itself, the child's parent.
UINT_PTR CALLBACK selectionHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notify == nullptr || notify->hdr.code != UINT(CDN_SELCHANGE)) return 0;
    char selected[kFileCapacity];
    // The size needed with the zero; more than the buffer means nothing was copied.
    const LRESULT size = SendMessageA(GetParent(child), CDM_GETFILEPATH, sizeof selected,
                                      reinterpret_cast<LPARAM>(selected));
    if (size < 2 || size > LRESULT(sizeof selected)) return 0;
    selected[sizeof selected - 1] = '\0';
    if (selected[0] == '\0') return 0;
    auto* hook = reinterpret_cast<SampleDialogHook*>(notify->lpOFN->lCustData);
    if (hook != nullptr) hook->onSelectionChanged(selected);
    return 1;
}

}  // namespace

bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook) {
    if (path == nullptr || capacity == 0) return false;
    char file[kFileCapacity] = {};
    const size_t start = strnlen(path, capacity);
    if (start < sizeof file) std::memcpy(file, path, start);
    char folder[kFileCapacity] = {};
    if (std::strchr(file, ':') != nullptr) std::memcpy(folder, file, sizeof folder);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = kStructSize;
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.lpstrFilter = kFilters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrInitialDir = folder[0] != '\0' ? folder : nullptr;
    dialog.lpstrTitle = title;
    dialog.Flags = kFlags;
    dialog.lCustData = reinterpret_cast<LPARAM>(hook);
    dialog.lpfnHook = selectionHook;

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
