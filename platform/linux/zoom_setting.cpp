#include "platform/linux/zoom_setting.h"

#include <string>

#include "platform/linux/settings_rewrite.h"

namespace velmora::linux_platform {
namespace {

constexpr char kKey[] = "EditorZoom=";

bool valid(int percent) { return percent == 100 || percent == 150 || percent == 200; }

// The number after the key, blanks around it allowed; 0 for anything else.
int valueOf(const std::string& line) {
    size_t at = sizeof kKey - 1, end = line.size();
    while (at < end && (line[at] == ' ' || line[at] == '\t')) ++at;
    while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    if (at == end || end - at > 3) return 0;
    int value = 0;
    for (size_t i = at; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        value = value * 10 + (line[i] - '0');
    }
    return valid(value) ? value : 0;
}

}  // namespace

int readZoomSetting(const char* path) {
    std::string text;
    if (readSettingsText(path, text) != SettingsRead::Read) return 0;
    int percent = 0;
    // The last line counts, as with the other settings.
    for (const std::string& line : settingsLines(text))
        if (settingsLineHas(line, kKey)) percent = valueOf(line);
    return percent;
}

bool writeZoomSetting(const char* path, int percent) {
    if (!valid(percent)) return false;
    std::string text;
    if (readSettingsText(path, text) == SettingsRead::Failed) return false;
    std::string out;
    for (const std::string& line : settingsLines(text))
        if (!settingsLineHas(line, kKey)) out += line + "\n";
    out += kKey + std::to_string(percent) + "\n";
    return replaceSettingsFile(path, out);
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
