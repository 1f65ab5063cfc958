/*
 * Keeps the last used folders as lines of a settings file shared with other settings. Reading goes
 * through foldersOf, which yields a clean list, newest first and without duplicates.
 * rememberFolder reads the whole file, puts the new folder in front, and writes back the other
 * lines followed by the folder lines. The two user functions do the same on the user's own
 * settings path.
 */
#include "platform/linux/folder_memory.h"

#include <cstring>

#include "platform/linux/settings_rewrite.h"

namespace velmora::linux_platform {
namespace {

constexpr char kLastKey[] = "LastFolder=";
constexpr char kRecentKey[] = "RecentFolder=";

bool startsWith(const std::string& line, const char* key) { return settingsLineHas(line, key); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value after key: blanks around it and trailing '/' dropped (the root stays "/"); empty
// when it is not absolute.
std::string valueOf(const std::string& line, size_t keyLength) {
    // Blanks go first, then the slashes, so " /a/b/ " gives "/a/b". The slash loop stops one
    // character after begin, which turns "///" into "/" rather than nothing.
    size_t begin = keyLength, end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    while (end > begin + 1 && line[end - 1] == '/') --end;
    if (begin == end || line[begin] != '/') return {};
    return line.substr(begin, end - begin);
}

void addOnce(std::vector<std::string>& folders, const std::string& folder) {
    // Once the list is full further folders are dropped, so callers must add the most recent
    // first.
    if (folder.empty() || folders.size() >= kRememberedFolders) return;
    for (const std::string& kept : folders)
        if (kept == folder) return;
    folders.push_back(folder);
}

// The folders of the text: the last LastFolder line first, then the RecentFolder lines in order.
std::vector<std::string> foldersOf(const std::vector<std::string>& lines) {
    std::string last;
    // With several such lines the last one counts; addOnce ignores it if its value came out empty.
    for (const std::string& line : lines)
        if (startsWith(line, kLastKey)) last = valueOf(line, strlen(kLastKey));
    std::vector<std::string> folders;
    addOnce(folders, last);
    for (const std::string& line : lines)
        if (startsWith(line, kRecentKey)) addOnce(folders, valueOf(line, strlen(kRecentKey)));
    return folders;
}

}  // namespace

std::vector<std::string> readRememberedFolders(const char* path) {
    std::string text;
    // A file that could not be read simply means no remembered folders.
    if (readSettingsText(path, text) != SettingsRead::Read) return {};
    return foldersOf(settingsLines(text));
}

bool rememberFolder(const char* path, const std::string& folder) {
    // A line break inside the name would split the entry into two settings lines.
    if (folder.empty() || folder[0] != '/' || folder.find_first_of("\n\r") != std::string::npos) return false;
    // For example "/music/" is refused, because it would be read as "/music".
    if (valueOf(folder, 0) != folder) return false;  // would read back as another folder
    std::string text;
    // Going on after a failed read would replace the file with the folder lines alone and lose the
    // other settings.
    if (readSettingsText(path, text) == SettingsRead::Failed) return false;

    const std::vector<std::string> lines = settingsLines(text);
    // The new folder leads and its older mention is skipped: with /a last and /b, /c recent,
    // remembering /b gives /b, /a, /c. In a full list the oldest falls out.
    std::vector<std::string> folders{folder};
    for (const std::string& kept : foldersOf(lines)) addOnce(folders, kept);
    std::string out;
    // Other settings keep their text and order; the old folder lines are left out here because the
    // new ones are appended below.
    for (const std::string& line : lines)
        if (!startsWith(line, kLastKey) && !startsWith(line, kRecentKey)) out += line + "\n";
    out += kLastKey + folders[0] + "\n";
    for (size_t i = 1; i < folders.size(); ++i) out += kRecentKey + folders[i] + "\n";
    return replaceSettingsFile(path, out);
}

std::vector<std::string> userRememberedFolders() {
    std::string path;
    // Without a settings path the list is empty, the same as when nothing was remembered.
    return userSettingsPath(path) ? readRememberedFolders(path.c_str()) : std::vector<std::string>{};
}

bool rememberUserFolder(const std::string& folder) {
    std::string path;
    return userSettingsPath(path) && rememberFolder(path.c_str(), folder);
}

}  // namespace velmora::linux_platform
