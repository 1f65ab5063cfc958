#include "platform/windows/sample_dialog.h"

#include <cstring>

#include "platform/windows/file_dialog.h"

namespace velmora::windows_platform {

namespace {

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
    char selected[kDialogPathCapacity];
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
    DialogPath file(path, capacity);
    char folder[kDialogPathCapacity] = {};
    if (std::strchr(file.text, ':') != nullptr) std::memcpy(folder, file.text, sizeof folder);

    OPENFILENAMEA dialog = dialogRecord(owner, kFilters, file, title, kFlags);
    dialog.lpstrInitialDir = folder[0] != '\0' ? folder : nullptr;
    dialog.lCustData = reinterpret_cast<LPARAM>(hook);
    dialog.lpfnHook = selectionHook;
    return runFileDialog(dialog, false, path, capacity);
}

}  // namespace velmora::windows_platform
