/*
 * Reads and writes the zoom line by way of the whole settings text, either at a given path or at
 * the one userSettingsPath() finds.
 */
#include "platform/linux/zoom_setting.h"

#include <string>

#include "platform/linux/settings_rewrite.h"
#include "platform/zoom_text.h"

namespace velmora::linux_platform {

int readZoomSetting(const char* path) {
    std::string text;
    if (readSettingsText(path, text) != SettingsRead::Read) return 0;
    return editorZoomInText(text);
}

bool writeZoomSetting(const char* path, int percent) {
    if (!validEditorZoom(percent)) return false;
    std::string text;
    // Only Failed stops the write: a new file built without the old text would lose its other
    // lines.
    if (readSettingsText(path, text) == SettingsRead::Failed) return false;
    return replaceSettingsFile(path, textWithEditorZoom(text, percent));
}

int userZoomSetting() {
    std::string path;
    return userSettingsPath(path) ? readZoomSetting(path.c_str()) : 0;
}

bool keepUserZoomSetting(int percent) {
    std::string path;
    return userSettingsPath(path) && writeZoomSetting(path.c_str(), percent);
}

}  // namespace velmora::linux_platform
