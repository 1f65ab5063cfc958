/*
 * Asks the user for a preset or bank path through the system's dialog, and loads or stores whole
 * files by path. The dialog step deals in paths and leaves file contents alone, so the caller
 * passes the chosen path on to the read or replace function. Both of those treat a partial
 * transfer as failure.
 */
#include "platform/windows/preset_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/windows/file_dialog.h"

namespace velmora::windows_platform {

namespace {

constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kSaveFlags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

// Names and patterns alternate, each ended by a zero; the literal's own final zero follows the
// last written one and ends the list.
constexpr char kProgramFilters[] = "VST preset (.fxp)\0*.fxp\0All files\0*.*\0";
constexpr char kBankFilters[] = "VST bank (.fxb)\0*.fxb\0All files\0*.*\0";

}  // namespace

bool presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return false;
    const bool program = kind == PresetFileKind::Program;
    const bool save = mode == FileDialogMode::Save;
    const char* title = save ? (program ? "Save preset" : "Save bank") : (program ? "Load preset" : "Load bank");
    DialogPath file(path, capacity);
    OPENFILENAMEA dialog =
        dialogRecord(owner, program ? kProgramFilters : kBankFilters, file, title, save ? kSaveFlags : kOpenFlags);
    dialog.lpstrDefExt = program ? "fxp" : "fxb";  // added to a name typed without one
    return runFileDialog(dialog, save, path, capacity);
}

bool readWholeFile(const char* path, unsigned char* data, size_t capacity, size_t& size) {
    if (path == nullptr || path[0] == 0) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    // A file larger than capacity is refused rather than cut short. An empty file succeeds with
    // size 0 and leaves data untouched; on failure size keeps the caller's value.
    bool ok = GetFileSizeEx(file, &length) != 0 && length.QuadPart >= 0 && uint64_t(length.QuadPart) <= capacity;
    DWORD got = 0;
    if (ok && length.QuadPart > 0)
        ok = ReadFile(file, data, DWORD(length.QuadPart), &got, nullptr) != 0 && got == DWORD(length.QuadPart);
    CloseHandle(file);
    if (ok) size = size_t(length.QuadPart);
    return ok;
}

bool replaceWholeFile(const char* path, const unsigned char* data, size_t size) {
    if (path == nullptr || path[0] == 0 || size > 0x7FFFFFFF) return false;
    char temporary[kDialogPathCapacity + 16];
    if (snprintf(temporary, sizeof temporary, "%s.%08lx", path, GetCurrentProcessId()) >= int(sizeof temporary))
        return false;
    // The bytes go to a sibling first, so a failed write leaves the old file intact. Process
    // 0x1234 writes "a.fxp.00001234"; CREATE_NEW fails if that name is already taken.
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD wrote = 0;
    bool ok = size == 0 || (WriteFile(file, data, DWORD(size), &wrote, nullptr) != 0 && wrote == DWORD(size));
    // The call stands left of && so that it runs even after a failed write; the same order below
    // makes sure the handle is closed before the move or delete.
    ok = FlushFileBuffers(file) != 0 && ok;
    ok = CloseHandle(file) != 0 && ok;
    if (!ok || MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        DeleteFileA(temporary);
        return false;
    }
    return true;
}

}  // namespace velmora::windows_platform
