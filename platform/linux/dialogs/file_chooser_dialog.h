// The sample file chooser drawn with the toolkit: the folder's path, the list of its folders
// and files, the filter selector, the selected file's name, and Open and Cancel. A click
// selects (the hook previews a file), a double click or Enter opens a folder or chooses a
// file, Backspace goes to the parent folder, Escape or the window's close cancels.
#pragma once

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
class TextField;

class FileChooserDialog final : public DialogContent, private gui::CControlListener {
public:
    // Starts as FileChooserModel::start does with entryPath and homeFolder.
    FileChooserDialog(const char* entryPath, const char* homeFolder, SampleDialogHook* hook);
    ~FileChooserDialog();

    gui::CFrame& frame() override { return *frame_; }
    void onKey(DialogKey key) override;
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

private:
    void valueChanged(gui::CDrawContext* context, gui::CControl* control) override;
    void rowPressed(int index);
    void activate(FileChooserModel::Activation result);
    // Shows what the model holds now; relisted: the folder or the filter changed.
    void refresh(bool relisted);

    FileChooserModel model_;
    std::unique_ptr<gui::CFrame> frame_;
    TextField* pathField_ = nullptr;
    FileListView* list_ = nullptr;
    TextField* nameField_ = nullptr;
    gui::COptionMenu* filterMenu_ = nullptr;
    int clicks_ = 1;
    bool done_ = false;
};

// The modal dialog: true with the chosen file's full path in path when one was chosen and fits
// capacity; false (path unchanged) on cancel, when it does not fit, or when there is no display.
bool showFileChooserDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook);

}  // namespace velmora::linux_platform
