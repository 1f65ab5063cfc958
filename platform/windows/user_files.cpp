/*
 * Keeps small named files in one per-user folder and stores the editor's zoom in one of them. Each
 * operation first turns a plain name into a full path, which rejects names that would lead out of
 * the folder, and then reads, replaces or deletes that file. The zoom functions sit on top: they
 * load the settings text, let the zoom helpers parse or edit it, and write the whole text back.
 */
#include "platform/windows/user_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windows/preset_dialog.h"
#include "platform/windows/win32.h"
#include "platform/zoom_text.h"
#include <shlobj.h>

namespace velmora::windows_platform {
namespace {

constexpr size_t kPathCapacity = MAX_PATH + 64;
constexpr char kSettingsName[] = "velmora.conf";
// One byte goes to the closing zero, so settings of up to 65535 bytes can be read. With a larger
// file the zoom reads as 0 and keeping a new one is refused.
constexpr size_t kSettingsCapacity = 64 * 1024;

// The user's folder of application data, from the shell or else from %APPDATA%.
bool applicationData(char* out, size_t capacity) {
    char folder[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, folder) != S_OK || folder[0] == '\0') {
        const char* variable = getenv("APPDATA");
        if (variable == nullptr || variable[0] == '\0' || strlen(variable) >= sizeof folder) return false;
        strcpy(folder, variable);
    }
    const int n = snprintf(out, capacity, "%s\\velmora", folder);
    // snprintf returns the length the full text needs, so a result of capacity or more means the
    // path was cut and must not be used.
    return n > 0 && size_t(n) < capacity;
}

// A plain file name: no folder in it, no drive, not "." or "..".
bool plainName(const char* name) {
    return name != nullptr && name[0] != '\0' && strpbrk(name, "/\\:") == nullptr && strcmp(name, ".") != 0 &&
           strcmp(name, "..") != 0;
}

// The path of the file named name in the user's folder, which is made first when make is set.
bool userFilePath(const char* name, bool make, char* out, size_t capacity) {
    char folder[kPathCapacity];
    if (!plainName(name) || !applicationData(folder, sizeof folder)) return false;
    // Makes the last folder level only; a folder that is already there counts as success.
    if (make && CreateDirectoryA(folder, nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    const int n = snprintf(out, capacity, "%s\\%s", folder, name);
    return n > 0 && size_t(n) < capacity;
}

}  // namespace

bool readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
    length = 0;
    if (out == nullptr || capacity == 0) return false;
    out[0] = '\0';
    char path[kPathCapacity];
    size_t size = 0;
    // Reading at most capacity - 1 bytes leaves room for the zero written at out[size].
    if (!userFilePath(name, false, path, sizeof path) ||
        !readWholeFile(path, reinterpret_cast<unsigned char*>(out), capacity - 1, size))
        return false;
    out[size] = '\0';
    length = size;
    return true;
}

bool writeUserFile(const char* name, const char* text, size_t length) {
    char path[kPathCapacity];
    return userFilePath(name, true, path, sizeof path) &&
           replaceWholeFile(path, reinterpret_cast<const unsigned char*>(text), length);
}

bool removeUserFile(const char* name) {
    char path[kPathCapacity];
    if (!userFilePath(name, false, path, sizeof path)) return false;
    if (DeleteFileA(path) != 0) return true;
    const DWORD error = GetLastError();
    // A file or folder that was not there counts as removed, so removing twice succeeds.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

int userZoomSetting() {
    std::string text(kSettingsCapacity, '\0');
    size_t length = 0;
    if (!readUserFile(kSettingsName, text.data(), text.size(), length)) return 0;
    text.resize(length);
    return editorZoomInText(text);
}

bool keepUserZoomSetting(int percent) {
    if (!validEditorZoom(percent)) return false;
    std::string text(kSettingsCapacity, '\0');
    size_t length = 0;
    char path[kPathCapacity];
    // A settings file that cannot be read is not replaced by one without its other lines.
    if (!readUserFile(kSettingsName, text.data(), text.size(), length) &&
        (!userFilePath(kSettingsName, false, path, sizeof path) || GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES))
        return false;
    // Drops the zero padding after the text read. If there was no file yet, length is 0 and the
    // edit starts from an empty text.
    text.resize(length);
    const std::string kept = textWithEditorZoom(text, percent);
    return writeUserFile(kSettingsName, kept.data(), kept.size());
}

}  // namespace velmora::windows_platform
