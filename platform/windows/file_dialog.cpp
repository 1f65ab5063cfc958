/*
 * Fills the dialog record and runs it: a DialogPath carries the starting path in and the chosen
 * one out. The record points into that buffer, so the DialogPath must outlive runFileDialog().
 */
#include "platform/windows/file_dialog.h"

#include <cstring>

#include "platform/windows/dialog_error_texts.h"

namespace velmora::windows_platform {

namespace {

constexpr DWORD kStructSize = 76;  // without the fields added in Windows 2000

}  // namespace

DialogPath::DialogPath(const char* path, size_t capacity) {
    const size_t start = strnlen(path, capacity);
    // A path of 512 bytes or more is left out whole and the dialog starts with no name; 511 still
    // fit, ended by the buffer's own zero.
    if (start < sizeof text) std::memcpy(text, path, start);
}

OPENFILENAMEA dialogRecord(void* owner, const char* filters, DialogPath& file, const char* title, DWORD flags) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = kStructSize;
    dialog.hwndOwner = static_cast<HWND>(owner);
    dialog.lpstrFilter = filters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.text;
    dialog.nMaxFile = sizeof file.text;
    dialog.lpstrTitle = title;
    dialog.Flags = flags;
    return dialog;
}

bool runFileDialog(OPENFILENAMEA& dialog, bool save, char* path, size_t capacity) {
    if (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) {
        const size_t length = strnlen(dialog.lpstrFile, dialog.nMaxFile);
        // A length equal to capacity leaves no room for the ending zero, so path stays as it was.
        if (length == 0 || length >= dialog.nMaxFile || length >= capacity) return false;
        std::memcpy(path, dialog.lpstrFile, length + 1);
        return true;
    }
    if (const char* text = dialogErrorText(CommDlgExtendedError()))
        MessageBoxA(dialog.hwndOwner, text, "!", MB_OK);
    return false;
}

}  // namespace velmora::windows_platform
