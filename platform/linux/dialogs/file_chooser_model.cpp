/*
 * Keeps the state behind a file chooser: the current folder, its filtered and sorted entries, the
 * selection, the offered places and the chosen path. start finds the first folder and the places
 * and has to run before the rest is of use. Moves to another folder go through enter, which drops
 * the selection and calls list to read the directory again. Opening an entry, a place or typed
 * text checks the file system afresh and reports Nothing, Navigated or Chosen, with chosen_ set
 * only for the last. Selecting a file tells the hook; selections the model restores by itself do
 * not.
 */
#include "platform/linux/dialogs/file_chooser_model.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace velmora::linux_platform {
namespace {

// A row of a filter menu with the endings it lets through. endsWithNoCase lowers only the file's
// name, so an upper case extension here would never match.
struct FilterInfo {
    const char* name;
    const char* extensions[3];  // lower case, unused ones null; none: every file
};

constexpr FilterInfo kSampleFilters[] = {
    {"All compatible samples (.wav .aif .aiff)", {".wav", ".aif", ".aiff"}},
    {"Wave files (.wav)", {".wav", nullptr, nullptr}},
    {"Aiff files (.aif .aiff)", {".aif", ".aiff", nullptr}},
};
// Stops the build when the table and the count declared elsewhere drift apart.
static_assert(std::size(kSampleFilters) == kSampleFilterCount);
constexpr FilterInfo kProgramFilters[] = {{"VST preset (.fxp)", {".fxp"}}, {"All files", {}}};
constexpr FilterInfo kBankFilters[] = {{"VST bank (.fxb)", {".fxb"}}, {"All files", {}}};
constexpr FilterInfo kScaleFilters[] = {{"Scala scales (.scl)", {".scl"}}, {"All files", {}}};
constexpr FilterInfo kKeyMappingFilters[] = {{"Scala keyboard mappings (.kbm)", {".kbm"}}, {"All files", {}}};

struct FilterSet {
    const FilterInfo* filters;
    int count;
    const char* saveExtension;
};

// Indexed by the value of FileKind, so the rows have to stay in the order of the enum; a new kind
// needs its row at the same position.
constexpr FilterSet kFilterSets[] = {
    {kSampleFilters, int(std::size(kSampleFilters)), ""},
    {kProgramFilters, int(std::size(kProgramFilters)), ".fxp"},
    {kBankFilters, int(std::size(kBankFilters)), ".fxb"},
    {kScaleFilters, int(std::size(kScaleFilters)), ""},
    {kKeyMappingFilters, int(std::size(kKeyMappingFilters)), ""},
};

const FilterSet& setOf(FileKind kind) { return kFilterSets[int(kind)]; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The suffix must be lower case already: "KICK.WAV" ends with ".wav", but nothing ends with
// ".WAV".
bool endsWithNoCase(const std::string& name, const char* suffix) {
    const size_t length = std::char_traits<char>::length(suffix);
    if (name.size() < length) return false;
    const size_t start = name.size() - length;
    for (size_t i = 0; i < length; ++i)
        if (lower(name[start + i]) != suffix[i]) return false;
    return true;
}

// Without regard to case (ASCII), then by bytes so that the order is always the same.
bool nameBefore(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char x = lower(a[i]), y = lower(b[i]);
        // Compared as unsigned, so that bytes of UTF-8 names from 0x80 up sort after ASCII whether
        // or not char is signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    // One name is the beginning of the other: "kick" comes before "Kick2".
    if (a.size() != b.size()) return a.size() < b.size();
    // Equal but for case: "Kick" comes before "kick", since K is 75 and k is 107. Without this
    // step the two would tie and std::sort could leave them in either order.
    return a < b;
}

bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The root already ends in a slash, so "/" and "a" give "/a" and not "//a".
std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Expects an absolute path without a trailing slash: "/a/b" gives "/a", while "/a" and "/" both
// give "/".
std::string parentOf(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash);
}

// An absolute path without empty, "." and ".." parts (".." above the root stays at the root),
// without a trailing separator.
std::string lexicallyNormal(const std::string& path) {
    // Works on the text alone and does not look at the disk, so ".." after a symbolic link removes
    // the link's name and does not go to the parent of its target. "/a/./b//../c" collects a and
    // b, drops b, and ends as "/a/c".
    std::vector<std::string> parts;
    size_t start = 0;
    // start may equal the size once, after a trailing slash; that gives an empty part, which is
    // skipped, and then the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

// The absolute form of an existing folder, or "" when it is none.
std::string resolvedFolder(const std::string& path) {
    if (path.empty() || !isFolder(path)) return {};
    // With a null buffer realpath allocates the result itself, so it has to be freed once copied.
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string result = resolved;
    free(resolved);
    return result;
}

}  // namespace

int filterCount(FileKind kind) { return setOf(kind).count; }

const char* filterName(FileKind kind, int filter) {
    // An index out of range gives an empty name and not null, so the result can be used as a
    // string without a check.
    return filter >= 0 && filter < setOf(kind).count ? setOf(kind).filters[filter].name : "";
}

bool filterAccepts(FileKind kind, int filter, const std::string& name) {
    if (filter < 0 || filter >= setOf(kind).count) return false;
    const FilterInfo& info = setOf(kind).filters[filter];
    // A filter whose first extension is null takes every file, so a filter with endings has to
    // fill the array from the front.
    if (info.extensions[0] == nullptr) return true;
    for (const char* extension : info.extensions)
        if (extension != nullptr && endsWithNoCase(name, extension)) return true;
    return false;
}

const char* saveExtension(FileKind kind) { return setOf(kind).saveExtension; }

FileChooserModel::FileChooserModel(SampleDialogHook* hook, FileKind kind) : hook_(hook), kind_(kind) {}

void FileChooserModel::start(const char* entryPath, const char* homeFolder) {
    FileChooserSurroundings surroundings;
    if (homeFolder != nullptr) surroundings.home = homeFolder;
    start(entryPath, surroundings);
}

// Picks the first folder that exists, in this order: the entry itself, its parent, the recent
// folders, home, the root. Then it builds the places and lists the folder. The entry's file is
// selected without telling the hook, so opening the dialog previews nothing.
void FileChooserModel::start(const char* entryPath, const FileChooserSurroundings& surroundings) {
    const std::string entry = entryPath != nullptr ? entryPath : "";
    std::string folder = resolvedFolder(entry);
    std::string name;
    if (folder.empty() && !entry.empty()) {
        const size_t slash = entry.rfind('/');
        // "/s/kick.wav" gives "/s", "/kick.wav" gives "/", and a bare "kick.wav" is looked for in
        // the working directory.
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : entry.substr(0, slash);
        folder = resolvedFolder(parent);
        // The name is kept only when its folder exists; in a fallback folder it could select an
        // unrelated file of the same name.
        if (!folder.empty()) name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    }
    // Kept before the fallbacks, so that a recent folder or home is not offered under the entry
    // folder's label.
    const std::string entryFolder = folder;
    for (const std::string& recent : surroundings.recentFolders) {
        if (!folder.empty()) break;
        folder = resolvedFolder(recent);
    }
    home_ = resolvedFolder(surroundings.home);
    if (folder.empty()) folder = home_;
    if (folder.empty()) folder.push_back('/');  // the root

    places_.clear();
    // Leaves out folders that do not exist and those already offered. Comparing resolved paths
    // catches links to the same folder, and the first label wins: a Desktop that is the home
    // folder itself appears only as Home.
    const auto offer = [this](std::string label, const std::string& path, bool recent = false) {
        const std::string resolved = resolvedFolder(path);
        if (resolved.empty()) return;
        for (const FileChooserPlace& place : places_)
            if (place.folder == resolved) return;
        places_.push_back({std::move(label), resolved, recent});
    };
    offer("Home", home_);
    offer("Desktop", surroundings.desktop);
    offer("Music", surroundings.music);
    offer(kind_ == FileKind::Samples ? "Sample folder" : "Preset folder", entryFolder);
    for (const std::string& recent : surroundings.recentFolders) {
        // A recent folder that is gone resolves to an empty string, which offer drops. Others are
        // labelled with their last part, "/s/kits" as "kits"; the root has none and is labelled
        // "/".
        const std::string resolved = resolvedFolder(recent);
        offer(resolved == "/" ? "/" : resolved.substr(resolved.rfind('/') + 1), resolved, true);
    }

    enter(folder);
    // Stays at -1 when the file is missing or the current filter hides it.
    if (!name.empty()) selected_ = find(name, false);
}

int FileChooserModel::currentPlace() const {
    for (size_t i = 0; i < places_.size(); ++i)
        if (places_[i].folder == folder_) return int(i);
    return -1;
}

// Takes the folder by value, so a caller may pass a string that the new listing destroys. The old
// index is dropped first because it means nothing in the new entries.
void FileChooserModel::enter(std::string folder) {
    folder_ = std::move(folder);
    selected_ = -1;
    list();
}

// Rebuilds entries_ as "..", then folders, then files, each group sorted by name. The filter
// applies to files only, so folders stay reachable under any filter. Indices from before the call
// are no longer valid; a caller that wants to keep the selection has to find it again by name.
void FileChooserModel::list() {
    entries_.clear();
    std::vector<FileChooserEntry> folders, files;
    // A folder that cannot be read shows only "..", which still gives a way out.
    if (DIR* dir = opendir(folder_.c_str())) {
        while (const dirent* item = readdir(dir)) {
            const std::string name = item->d_name;
            // Skips hidden names and also the directory's own "." and "..", so the entry added
            // below is the only one called "..".
            if (name.empty() || name[0] == '.') continue;
            // stat follows symbolic links: a link to a folder is a folder; a dangling one is left out.
            struct stat info;
            if (stat(join(folder_, name).c_str(), &info) != 0) continue;
            if (S_ISDIR(info.st_mode))
                folders.push_back({name, true});
            else if (S_ISREG(info.st_mode) && filterAccepts(kind_, filter_, name))
                files.push_back({name, false});
        }
        closedir(dir);
    }
    const auto byName = [](const FileChooserEntry& a, const FileChooserEntry& b) { return nameBefore(a.name, b.name); };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (folder_ != "/") entries_.push_back({"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
}

// Name and kind both have to match, with regard to case; -1 when there is no such entry.
int FileChooserModel::find(const std::string& name, bool folder) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].folder == folder && entries_[i].name == name) return int(i);
    return -1;
}

void FileChooserModel::setFilterIndex(int filter) {
    if (filter == filter_ || filter < 0 || filter >= filterCount(kind_)) return;
    FileChooserEntry kept;
    const bool hadSelection = selected_ >= 0;
    // A copy, because list clears entries_. The selection is looked up again by name, since its
    // index may shift: with a .aif file hidden above it, row 5 becomes row 4. If the new filter
    // hides it, nothing is selected.
    if (hadSelection) kept = entries_[size_t(selected_)];
    filter_ = filter;
    selected_ = -1;
    list();
    if (hadSelection) selected_ = find(kept.name, kept.folder);
}

std::string FileChooserModel::fullPath(int index) const {
    if (index < 0 || index >= int(entries_.size())) return {};
    const FileChooserEntry& entry = entries_[size_t(index)];
    return entry.name == ".." ? parentOf(folder_) : join(folder_, entry.name);
}

// Accepts any number: past the end means the last entry, below -1 means none, and an empty list
// has no selection.
void FileChooserModel::select(int index) {
    if (entries_.empty()) index = -1;
    else if (index >= int(entries_.size())) index = int(entries_.size()) - 1;
    else if (index < -1) index = -1;
    // Selecting the same entry again does not tell the hook a second time.
    if (index == selected_) return;
    selected_ = index;
    if (index >= 0 && !entries_[size_t(index)].folder && hook_ != nullptr)
        hook_->onSelectionChanged(fullPath(index).c_str());
}

void FileChooserModel::moveSelection(int delta) {
    if (entries_.empty()) return;
    // Without a selection the start lies just outside the list: of 10 entries, Down goes from -1
    // to 0 and Up from 10 to 9. The clamp stops at both ends without wrapping.
    const int from = selected_ >= 0 ? selected_ : (delta > 0 ? -1 : int(entries_.size()));
    select(std::clamp(from + delta, 0, int(entries_.size()) - 1));
}

FileChooserModel::Activation FileChooserModel::activate(int index) {
    if (index < 0 || index >= int(entries_.size())) return Activation::Nothing;
    const FileChooserEntry& entry = entries_[size_t(index)];
    // Goes through goUp and not enter, so that the folder just left ends up selected.
    if (entry.name == "..") return goUp() ? Activation::Navigated : Activation::Nothing;
    // Built before enter or list is called, since both clear entries_ and with it what entry
    // refers to.
    const std::string path = fullPath(index);
    if (entry.folder) {
        // It may have gone since it was listed: then the list is only brought up to date.
        if (isFolder(path))
            enter(path);
        else
            list();
        return Activation::Navigated;
    }
    // The file may have been removed or replaced since the listing, so it is checked again before
    // it is chosen.
    if (!isRegularFile(path)) return Activation::Nothing;
    chosen_ = path;
    return Activation::Chosen;
}

FileChooserModel::Activation FileChooserModel::openPlace(int index) {
    if (index < 0 || index >= int(places_.size())) return Activation::Nothing;
    // Resolved anew because the folder may have gone since start; then the current folder stays.
    const std::string folder = resolvedFolder(places_[size_t(index)].folder);
    if (folder.empty()) return Activation::Nothing;
    enter(folder);
    return Activation::Navigated;
}

std::string FileChooserModel::typedPath(const std::string& text) const {
    if (text.empty()) return {};
    // "~" alone and "~/kits" start from home, and give nothing when home is unknown. "~kits" is an
    // ordinary name in the current folder.
    if (text == "~" || text.compare(0, 2, "~/") == 0) return home_.empty() ? std::string() : lexicallyNormal(home_ + text.substr(1));
    return lexicallyNormal(text[0] == '/' ? text : join(folder_, text));
}

// Accepts a file that does not exist yet, provided its folder does. Whether an existing file may
// be replaced is not decided here; the caller has to ask.
FileChooserModel::Activation FileChooserModel::takeSaveName(const std::string& text) {
    std::string path = typedPath(text);
    if (path.empty()) return Activation::Nothing;
    // Tried before the extension is added, so typing the name of a folder opens it and does not
    // save beside it.
    if (const std::string folder = resolvedFolder(path); !folder.empty()) {
        enter(folder);
        return Activation::Navigated;
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    // The search starts at 1, so a leading dot does not count as an extension. For programs,
    // "lead" becomes "lead.fxp" and ".lead" becomes ".lead.fxp", while "lead.v2" stays as it is.
    if (name.find('.', 1) == std::string::npos) path += saveExtension(kind_);
    // Missing folders are not created.
    if (resolvedFolder(parentOf(path)).empty()) return Activation::Nothing;
    struct stat info;
    // Looks at the path with its extension: if "lead.fxp" is itself a folder or a device, it
    // cannot be saved to. A failing stat is the normal case of a new file.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return Activation::Nothing;
    chosen_ = path;
    return Activation::Chosen;
}

// The filter plays no part here: an existing file typed by name is chosen even when the list hides
// it.
FileChooserModel::Activation FileChooserModel::takeTyped(const std::string& text) {
    const std::string path = typedPath(text);
    if (path.empty()) return Activation::Nothing;
    if (const std::string folder = resolvedFolder(path); !folder.empty()) {
        enter(folder);
        return Activation::Navigated;
    }
    if (!isRegularFile(path)) return Activation::Nothing;
    chosen_ = path;
    return Activation::Chosen;
}

bool FileChooserModel::goUp() {
    if (folder_ == "/") return false;
    // Taken before enter replaces folder_. From "/s/kits" the parent "/s" is listed and "kits"
    // selected, so Enter leads straight back in.
    const std::string left = folder_.substr(folder_.rfind('/') + 1);
    enter(parentOf(folder_));
    selected_ = find(left, true);
    return true;
}

}  // namespace velmora::linux_platform
