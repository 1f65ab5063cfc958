// The file chooser drawn with the toolkit, for samples and preset files: the folder's path, the places (home, Desktop,
// Music, the sample's folder, recent folders), the list of the folder's folders and files, the
// filter selector, the file name field, and Open and Cancel. A click selects (the hook previews
// a file), a double click or Enter opens a folder or chooses a file, Backspace goes to the
// parent folder, Escape or the window's close cancels. Typing writes a folder or file name into
// the name field: Enter or Open then goes to the folder or chooses the file (relative names
// against the current folder), Backspace takes back a character. In the save mode the button
// is Save and the name field starts with the entry's name: Enter or Save takes the typed or
// selected name (the kind's extension added when it has none) and, when a file of that name
// exists, asks before it is replaced; a No keeps the dialog open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/toolkit/control.h"
#include "platform/linux/dialogs/dialog_window.h"
#include "platform/linux/dialogs/file_chooser_model.h"

namespace gui {
class COptionMenu;
}

namespace velmora::linux_platform {

class FileListView;
class PlacesView;
class TextField;

class FileChooserDialog final : public DialogContent, private gui::CControlListener {
public:
    // Asked in the save mode before an existing file is replaced: true replaces it.
    using ConfirmReplace = std::function<bool(const std::string& path)>;

    // Starts as FileChooserModel::start does with entryPath and surroundings.
    FileChooserDialog(const char* entryPath, const FileChooserSurroundings& surroundings, SampleDialogHook* hook,
                      FileKind kind = FileKind::Samples, FileDialogMode mode = FileDialogMode::Open,
                      ConfirmReplace confirmReplace = nullptr);
    ~FileChooserDialog();

    gui::CFrame& frame() override { return *frame_; }
    void onKey(DialogKey key) override;
    void onText(const char* utf8) override;
    void onCloseRequest() override { done_ = true; }
    void onPrimaryPress(int clickCount) override { clicks_ = clickCount; }
    bool finished() const override { return done_; }

    // True once a file was chosen; its full path is the model's chosen path.
    bool chosen() const { return done_ && !model_.chosenPath().empty(); }
    const FileChooserModel& model() const { return model_; }
    // Where an entry's row is in window pixels (empty when scrolled out of sight), and the
    // filter selector.
    gui::CRect rowRect(int index) const;
    gui::CRect filterRect() const;
    // Where a place's row is in window pixels, and the name field: what it shows and whether
    // it holds typed text.
    gui::CRect placeRect(int index) const;
    const std::string& nameText() const;
    bool typing() const { return typing_; }

private:
    void valueChanged(gui::CDrawContext* context, gui::CControl* control) override;
    void rowPressed(int index);
    void placePressed(int index);
    // Open or Enter: the typed name when there is one, else the selected entry.
    void open();
    void activate(FileChooserModel::Activation result);
    // Shows what the model holds now; relisted: the folder or the filter changed.
    void refresh(bool relisted);

    FileChooserModel model_;
    std::unique_ptr<gui::CFrame> frame_;
    TextField* pathField_ = nullptr;
    FileListView* list_ = nullptr;
    PlacesView* places_ = nullptr;
    TextField* nameField_ = nullptr;
    gui::COptionMenu* filterMenu_ = nullptr;
    std::string typed_;
    bool typing_ = false;
    bool prefilled_ = false;  // the name field holds the entry's name, not yet edited
    FileDialogMode mode_;
    ConfirmReplace confirmReplace_;
    int clicks_ = 1;
    bool done_ = false;
};

// The modal dialog: true with the chosen file's full path in path when one was chosen and fits
// capacity; false (path unchanged) on cancel, when it does not fit, or when there is no display.
// It starts from the user's settings file (the folders last used), home, Desktop and Music, and
// makes the chosen file's folder the last used one there.
bool showFileChooserDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook);

// The modal dialog for tuning files (PlatformServices::openTuningDialog).
bool showTuningChooserDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity);

// The modal dialog for preset files (PlatformServices::presetDialog).
bool showPresetChooserDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity);

}  // namespace velmora::linux_platform
