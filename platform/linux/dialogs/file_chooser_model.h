// What the sample file chooser shows and does, without a window: the current folder, its
// sub-folders and the files the chosen filter lets through, the selection, moving between
// folders and choosing a file. The dialog draws it and feeds it the user's clicks and keys.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/services.h"

namespace velmora::linux_platform {

// The filters of the file dialogs: the sample dialog's three, in the order its selector lists
// them, then the tuning dialogs' one each.
enum class SampleFilter { AllCompatible, Wave, Aiff, Scale, KeyMapping };
constexpr int kSampleFilterCount = 3;
constexpr int kFilterCount = 5;
const char* sampleFilterName(SampleFilter filter);
// True when the file name ends in an extension of the filter, compared without regard to case.
bool sampleFilterAccepts(SampleFilter filter, const std::string& name);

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
    // hook (may be null) hears of every file the user selects.
    explicit FileChooserModel(SampleDialogHook* hook, SampleFilter filter = SampleFilter::AllCompatible);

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
    SampleFilter filter() const { return filter_; }

    // Lists the folder again with another filter; the selected entry stays selected when it
    // is still listed (without a hook call: it is the same file).
    void setFilter(SampleFilter filter);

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

    // The chosen file's full path; empty until a file was chosen.
    const std::string& chosenPath() const { return chosen_; }

    // The full path of an entry.
    std::string fullPath(int index) const;

private:
    void enter(std::string folder);
    void list();
    int find(const std::string& name, bool folder) const;

    SampleDialogHook* hook_;
    std::string home_;
    std::vector<FileChooserPlace> places_;
    std::string folder_ = "/";
    std::vector<FileChooserEntry> entries_;
    int selected_ = -1;
    SampleFilter filter_ = SampleFilter::AllCompatible;
    std::string chosen_;
};

}  // namespace velmora::linux_platform
