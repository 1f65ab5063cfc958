/*
 * Asks for the path of an existing tuning file, with keyMapping choosing between the mapping and
 * the scale filter; the file itself is not read here.
 */
#include "platform/windows/tuning_dialog.h"

#include "platform/windows/file_dialog.h"

namespace velmora::windows_platform {

namespace {

constexpr DWORD kFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

constexpr char kScaleFilters[] = "Scala scale (.scl)\0*.scl\0All files\0*.*\0";
constexpr char kMappingFilters[] = "Scala keyboard mapping (.kbm)\0*.kbm\0All files\0*.*\0";

}  // namespace

bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return false;
    DialogPath file(path, capacity);
    OPENFILENAMEA dialog = dialogRecord(owner, keyMapping ? kMappingFilters : kScaleFilters, file, title, kFlags);
    // The false marks an open dialog, in the place where presetDialog passes its save flag.
    return runFileDialog(dialog, false, path, capacity);
}

}  // namespace velmora::windows_platform
