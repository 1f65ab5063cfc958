// What the file chooser shows and does, without a window: the current folder, its sub-folders
// and the files the chosen filter lets through, the selection, moving between folders and
// choosing a file to open or a name to save to. The dialog draws it and feeds it the user's
// clicks and keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/services.h"

namespace velmora::linux_platform {

// The files a chooser is for; each kind has its filters.
enum class FileKind { Samples, Programs, Banks, Scales, KeyMappings };
int filterCount(FileKind kind);
const char* filterName(FileKind kind, int filter);
// True when the file name ends in an extension of the filter, compared without regard to case;
// a filter without extensions ("All files") takes every name.
bool filterAccepts(FileKind kind, int filter, const std::string& name);
// The extension a saved name gets when it has none (".fxp", ".fxb"); "" for samples.
const char* saveExtension(FileKind kind);

// The filters of the sample dialog, in the order the selector lists them.
enum class SampleFilter { AllCompatible, Wave, Aiff };
constexpr int kSampleFilterCount = 3;

struct FileChooserEntry {
    std::string name;  // as the folder holds it (bytes); ".." for the parent
    bool folder = false;
};

// A folder the chooser offers beside the list, to go to with one click.
struct FileChooserPlace {
    std::string label;
    std::string folder;  // absolute, resolved
    bool recent = false;  // one of the recent folders (after the fixed places)
};

// What the chooser knows of the user besides the file it starts from.
struct FileChooserSurroundings {
    std::string home;
    std::string desktop, music;               // need not exist
    std::vector<std::string> recentFolders;  // the last used first
};

class FileChooserModel {
public:
    // hook (may be null) hears of every file the user selects; kind chooses the filters (the
    // first one applies at the start).
    explicit FileChooserModel(SampleDialogHook* hook, FileKind kind = FileKind::Samples);

    // Opens the folder of entryPath (relative to the working folder when not absolute) with its
    // file selected when the filter lists it; entryPath may also name a folder. When entryPath
    // is empty or its folder does not exist: the last used folder that still exists, else the
    // home folder, else the root. The places are the home folder, Desktop and Music, the folder
    // of entryPath and the recent folders, those that exist and each once. No hook call:
    // nothing was selected by the user yet.
    void start(const char* entryPath, const FileChooserSurroundings& surroundings);
    void start(const char* entryPath, const char* homeFolder);

    const std::vector<FileChooserPlace>& places() const { return places_; }
    // The place that is the current folder, or -1.
    int currentPlace() const;

    // The current folder, absolute, without a trailing separator (except the root "/").
    const std::string& folder() const { return folder_; }
    // ".." first (not in the root), then the sub-folders, then the files the filter lets
    // through; folders and files each sorted by name without regard to case. Names starting with
    // a dot are left out. An unreadable folder lists ".." only.
    const std::vector<FileChooserEntry>& entries() const { return entries_; }
    // The selected entry's index, or -1.
    int selected() const { return selected_; }
    FileKind kind() const { return kind_; }
    int filterIndex() const { return filter_; }
    SampleFilter filter() const { return SampleFilter(filter_); }

    // Lists the folder again with another filter (0 .. filterCount(kind) - 1); the selected
    // entry stays selected when it is still listed (without a hook call: it is the same file).
    void setFilterIndex(int filter);
    void setFilter(SampleFilter filter) { setFilterIndex(int(filter)); }

    // Selects an entry (index clamped to the list; -1 or an empty list clears). A change to a
    // file tells the hook its full path.
    void select(int index);
    // Moves the selection by delta rows (from the top when nothing is selected).
    void moveSelection(int delta);

    enum class Activation { Nothing, Navigated, Chosen };
    // Opens a selected folder, or chooses a selected file when it is an existing regular file.
    Activation activate(int index);
    Activation activateSelected() { return activate(selected_); }
    // Goes to the parent folder with the folder left behind selected; false in the root.
    bool goUp();
    // Goes to a place; Nothing when it is no longer a folder.
    Activation openPlace(int index);
    // A typed folder or file name, relative to the current folder unless absolute ("~" stands
    // for the home folder): a folder is opened, an existing regular file is chosen whatever the
    // filter; anything else is Nothing.
    Activation takeTyped(const std::string& text);

    // A name to save to, typed or selected, as takeTyped reads it: a folder is opened; else the
    // name, with the kind's extension added when its last part has none, is chosen when its
    // folder exists and it is no folder or other special file itself (existing or not).
    Activation takeSaveName(const std::string& text);

    // The chosen file's full path; empty until a file was chosen (or after forgetChosen).
    const std::string& chosenPath() const { return chosen_; }
    void forgetChosen() { chosen_.clear(); }

    // The full path of an entry.
    std::string fullPath(int index) const;

private:
    void enter(std::string folder);
    // A typed name as an absolute, normal path ("~" for home); "" when it cannot be one.
    std::string typedPath(const std::string& text) const;
    void list();
    int find(const std::string& name, bool folder) const;

    SampleDialogHook* hook_;
    std::string home_;
    std::vector<FileChooserPlace> places_;
    std::string folder_ = "/";
    std::vector<FileChooserEntry> entries_;
    int selected_ = -1;
    FileKind kind_;
    int filter_ = 0;
    std::string chosen_;
};

}  // namespace velmora::linux_platform
