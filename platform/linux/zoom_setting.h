// The editor's zoom the user chose, kept in the settings file (velmora.conf) as the line
// "EditorZoom=<percent>" (100, 150 or 200); every other line of the file is kept as it was.
#pragma once

namespace velmora::linux_platform {

// The percent of the file at path; 0 when it is missing, unreadable or names no valid zoom.
int readZoomSetting(const char* path);
// Keeps percent (100, 150 or 200) in the file at path, made when missing; false when nothing
// was written.
bool writeZoomSetting(const char* path, int percent);

// Both, for the settings file of the current environment.
int userZoomSetting();
bool keepUserZoomSetting(int percent);

}  // namespace velmora::linux_platform
