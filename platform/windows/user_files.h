// The user's own settings on Windows: files in %APPDATA%\velmora\ (the controller map, the
// tuning) and the editor's zoom, kept as the EditorZoom line of velmora.conf there.
#pragma once

#include <cstddef>

namespace velmora::windows_platform {

// As PlatformServices::readUserFile, writeUserFile and removeUserFile: name must be a plain
// file name; the folder is made when a file is written.
bool readUserFile(const char* name, char* out, size_t capacity, size_t& length);
bool writeUserFile(const char* name, const char* text, size_t length);
bool removeUserFile(const char* name);

// The kept zoom in percent, 0 when none; keeping one leaves the file's other lines as they were.
int userZoomSetting();
bool keepUserZoomSetting(int percent);

}  // namespace velmora::windows_platform
