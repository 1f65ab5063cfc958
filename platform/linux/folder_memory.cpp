#include "platform/linux/folder_memory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/linux/settings_file.h"
#include "platform/linux/whole_file.h"

namespace velmora::linux_platform {
namespace {

constexpr char kLastKey[] = "LastFolder=";
constexpr char kRecentKey[] = "RecentFolder=";

// The whole settings file at path into text: Missing when there is none, Failed when it cannot
// be read whole.
SettingsRead readWhole(const char* path, std::string& text) {
    text.clear();
    const SettingsRead read = readSettingsFile(
        path, [](void* t, const char* data, size_t length) { static_cast<std::string*>(t)->append(data, length); },
        &text);
    return read == SettingsRead::TooLarge ? SettingsRead::Failed : read;
}

bool startsWith(const std::string& line, const char* key) { return line.compare(0, strlen(key), key) == 0; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value after key: blanks around it and trailing '/' dropped (the root stays "/"); empty
// when it is not absolute.
std::string valueOf(const std::string& line, size_t keyLength) {
    size_t begin = keyLength, end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    while (end > begin + 1 && line[end - 1] == '/') --end;
    if (begin == end || line[begin] != '/') return {};
    return line.substr(begin, end - begin);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void addOnce(std::vector<std::string>& folders, const std::string& folder) {
    if (folder.empty() || folders.size() >= kRememberedFolders) return;
    for (const std::string& kept : folders)
        if (kept == folder) return;
    folders.push_back(folder);
}

// The folders of the text: the last LastFolder line first, then the RecentFolder lines in order.
std::vector<std::string> foldersOf(const std::vector<std::string>& lines) {
    std::string last;
    for (const std::string& line : lines)
        if (startsWith(line, kLastKey)) last = valueOf(line, strlen(kLastKey));
    std::vector<std::string> folders;
    addOnce(folders, last);
    for (const std::string& line : lines)
        if (startsWith(line, kRecentKey)) addOnce(folders, valueOf(line, strlen(kRecentKey)));
    return folders;
}

// The folder that holds path, and the ones above it, made where missing.
bool makeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes text as the file at path, through a temporary file and a rename.
bool replaceFile(const std::string& path, const std::string& text, mode_t mode) {
    return makeParentFolders(path) && replaceWholeFile(path.c_str(), text.data(), text.size(), mode);
}

bool settingsPath(std::string& path) {
    char buffer[4096];
    if (!settingsFilePath(getenv("XDG_CONFIG_HOME"), getenv("HOME"), buffer, sizeof buffer)) return false;
    path = buffer;
    return true;
}

}  // namespace

std::vector<std::string> readRememberedFolders(const char* path) {
    std::string text;
    if (readWhole(path, text) != SettingsRead::Read) return {};
    return foldersOf(linesOf(text));
}

bool rememberFolder(const char* path, const std::string& folder) {
    if (folder.empty() || folder[0] != '/' || folder.find_first_of("\n\r") != std::string::npos) return false;
    if (valueOf(folder, 0) != folder) return false;  // would read back as another folder
    std::string target = path;
    // A settings file that is a link (to a dotfiles folder, say) stays one: its target is replaced.
    if (struct stat link; lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) return false;
        target = resolved;
        free(resolved);
    }
    std::string text;
    const SettingsRead read = readWhole(target.c_str(), text);
    if (read == SettingsRead::Failed) return false;
    mode_t mode = 0644;
    if (struct stat info; read == SettingsRead::Read && stat(target.c_str(), &info) == 0) mode = info.st_mode & 07777;

    const std::vector<std::string> lines = linesOf(text);
    std::vector<std::string> folders{folder};
    for (const std::string& kept : foldersOf(lines)) addOnce(folders, kept);
    std::string out;
    for (const std::string& line : lines)
        if (!startsWith(line, kLastKey) && !startsWith(line, kRecentKey)) out += line + "\n";
    out += kLastKey + folders[0] + "\n";
    for (size_t i = 1; i < folders.size(); ++i) out += kRecentKey + folders[i] + "\n";
    return replaceFile(target, out, mode);
}

std::vector<std::string> userRememberedFolders() {
    std::string path;
    return settingsPath(path) ? readRememberedFolders(path.c_str()) : std::vector<std::string>{};
}

bool rememberUserFolder(const std::string& folder) {
    std::string path;
    return settingsPath(path) && rememberFolder(path.c_str(), folder);
}

}  // namespace velmora::linux_platform
