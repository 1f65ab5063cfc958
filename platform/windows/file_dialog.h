// What the system's open and save dialogs share: the record's common fields, the path taken in
// and given back, and a failure shown by its error name.
#pragma once

#include <cstddef>

#include "platform/windows/win32.h"
#include <commdlg.h>

namespace velmora::windows_platform {

constexpr size_t kDialogPathCapacity = 512;

// A path buffer for the dialog, starting from the caller's path (cut when longer than the buffer).
struct DialogPath {
    char text[kDialogPathCapacity] = {};
    DialogPath(const char* path, size_t capacity);
};

// The record without the fields added in Windows 2000, with owner, filters (name and patterns,
// ended by an empty name), buffer, title and flags set; the first filter is selected.
OPENFILENAMEA dialogRecord(void* owner, const char* filters, DialogPath& file, const char* title, DWORD flags);

// Runs the open or save dialog; on OK copies the chosen path into path (false when it does not
// fit). A failure other than cancelling shows its error name in a message box captioned "!".
bool runFileDialog(OPENFILENAMEA& dialog, bool save, char* path, size_t capacity);

}  // namespace velmora::windows_platform
