/*
 * Turns keys, typed text and pointer presses into calls on a file chooser model, shows the model's
 * state in the dialog's views, and offers three modal entry functions on top. Handlers that change
 * the model or the typed name call refresh, which rewrites the fields from both; the outcome of
 * opening something passes through activate first, which decides whether the dialog is done. The
 * folder, entries and selection live in the model, the typed name and its flags here. Each entry
 * function copies the caller's path, runs the dialog, and writes the buffer only when a file was
 * chosen and fits.
 */
#include "platform/linux/dialogs/file_chooser_dialog.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/toolkit/option_menu.h"
#include "platform/linux/dialogs/dialog_views.h"
#include "platform/linux/dialogs/file_list_view.h"
#include "platform/linux/dialogs/message_box.h"
#include "platform/linux/dialogs/places_view.h"
#include "platform/linux/folder_memory.h"
#include "platform/linux/user_folders.h"

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

// Window pixels. The field column starts at 14 + 58 = 72, the list at 164 + 8 = 172, and both end
// at 680 - 14 = 666. The tops and bottoms of the lower rows are plain numbers, so a change to
// kHeight or kStripTop does not move them.
constexpr int kWidth = 680;
constexpr int kHeight = 420;
constexpr int kMargin = 14;
constexpr int kLabelWidth = 58;
constexpr int kFieldLeft = kMargin + kLabelWidth;
constexpr int kStripTop = 346;
constexpr int kListTop = 46;
// Sixteen rows and 2 pixels more. The sum has to stay below kStripTop (346), or the list and the
// places would run into the bottom strip.
constexpr int kListBottom = kListTop + 16 * FileListView::kRowHeight + 2;
constexpr int kPlacesRight = 164;
constexpr gui::CRect kPathRect{kFieldLeft, 14, kWidth - kMargin, 36};
constexpr gui::CRect kPlacesRect{kMargin, kListTop, kPlacesRight, kListBottom};
constexpr gui::CRect kListRect{kPlacesRight + 8, kListTop, kWidth - kMargin, kListBottom};
constexpr gui::CRect kFilterRect{kFieldLeft, 356, 480, 378};
constexpr gui::CRect kOpenRect{498, 354, 578, 380};
constexpr gui::CRect kCancelRect{586, 354, kWidth - kMargin, 380};
constexpr gui::CRect kNameRect{kFieldLeft, 388, kWidth - kMargin, 410};

// Follows symbolic links, so a link to a folder counts as one; a path that cannot be examined does
// not.
bool isFolderPath(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string homeFolder() {
    // An empty HOME counts as unset and falls through to the user database.
    if (const char* home = getenv("HOME"); home != nullptr && home[0] != 0) return home;
    // The record belongs to the C library and a later call may overwrite it; returning a
    // std::string copies the text out in time.
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

}  // namespace

// The model is started before anything else because the prefilled name, the views, the filter menu
// and the closing refresh all work from it. Views given to addView belong to the frame; the
// pointers kept from it are borrowed and must not be used once frame_ is gone.
FileChooserDialog::FileChooserDialog(const char* entryPath, const FileChooserSurroundings& surroundings,
                                     SampleDialogHook* hook, FileKind kind, FileDialogMode mode,
                                     ConfirmReplace confirmReplace)
    : model_(hook, kind), mode_(mode), confirmReplace_(std::move(confirmReplace)) {
    model_.start(entryPath, surroundings);
    // Saving starts with the entry's name, ready to be taken or edited.
    const std::string entry = entryPath != nullptr ? entryPath : "";
    // "/p/lead.fxp" gives "lead.fxp". A bare "lead.fxp" works too, since npos + 1 is 0. An
    // existing folder or a trailing slash holds no name to offer.
    if (mode_ == FileDialogMode::Save && !entry.empty() && entry.back() != '/' && !isFolderPath(entry)) {
        typed_ = entry.substr(entry.rfind('/') + 1);
        // The name counts as typed, so Enter can save under it at once; prefilled_ makes the first
        // character typed replace it instead of extending it.
        typing_ = !typed_.empty();
        prefilled_ = typing_;
    }
    frame_ = std::make_unique<gui::CFrame>(gui::CRect{0, 0, kWidth, kHeight},
                                           dialogBackground(kWidth, kHeight, kStripTop));
    frame_->addView(std::make_unique<TextLabel>(gui::CRect{kMargin, kPathRect.top, kFieldLeft - 6, kPathRect.bottom},
                                                "Folder", kLabelDim));
    pathField_ = static_cast<TextField*>(frame_->addView(std::make_unique<TextField>(kPathRect)));
    // The callbacks here and below capture this, so the dialog has to stay at one address for as
    // long as its frame lives.
    places_ = static_cast<PlacesView*>(frame_->addView(
        std::make_unique<PlacesView>(kPlacesRect, model_, [this](int index) { placePressed(index); })));
    list_ = static_cast<FileListView*>(
        frame_->addView(std::make_unique<FileListView>(kListRect, model_, [this](int index) { rowPressed(index); })));

    frame_->addView(std::make_unique<TextLabel>(
        gui::CRect{kMargin, kFilterRect.top, kFieldLeft - 6, kFilterRect.bottom}, "Type", kLabelDim));
    auto menu = std::make_unique<gui::COptionMenu>(kFilterRect, static_cast<gui::CControlListener*>(this), 0);
    for (int i = 0; i < filterCount(kind); ++i) menu->addEntry(filterName(kind, i));
    menu->setFont(kTextFont);
    menu->setFontColor(kFieldText);
    menu->setBackColor(kField);
    menu->setFrameColor(kFieldFrame);
    // filterMenu_ is still null at this point, so a change reported during set-up would be ignored
    // by valueChanged.
    menu->setCurrent(model_.filterIndex());
    filterMenu_ = static_cast<gui::COptionMenu*>(frame_->addView(std::move(menu)));

    frame_->addView(std::make_unique<TextLabel>(gui::CRect{kMargin, kNameRect.top, kFieldLeft - 6, kNameRect.bottom},
                                                "File", kLabelDim));
    nameField_ = static_cast<TextField*>(frame_->addView(std::make_unique<TextField>(kNameRect)));
    const char* action = mode_ == FileDialogMode::Save ? "Save" : "Open";
    frame_->addView(std::make_unique<DialogButton>(kOpenRect, action, true, [this] { open(); }));
    // Setting done_ alone is a cancel: chosen() also asks for a chosen path in the model.
    frame_->addView(std::make_unique<DialogButton>(kCancelRect, "Cancel", false, [this] { done_ = true; }));
    refresh(true);
}

FileChooserDialog::~FileChooserDialog() = default;

gui::CRect FileChooserDialog::rowRect(int index) const { return list_->rowRect(index); }

gui::CRect FileChooserDialog::filterRect() const { return kFilterRect; }

gui::CRect FileChooserDialog::placeRect(int index) const { return places_->rowRect(index); }

const std::string& FileChooserDialog::nameText() const { return nameField_->text(); }

// Every field is written anew from the model and the typed name, so callers change those first and
// never the fields themselves. The one exception is the note, which is cleared here and therefore
// has to be set after the call.
void FileChooserDialog::refresh(bool relisted) {
    pathField_->setText(model_.folder());
    const int selected = model_.selected();
    // Typed text wins over the selection. Without it only a selected file puts its name in the
    // field; a selected folder, ".." or no selection leaves it empty.
    if (typing_)
        nameField_->setText(typed_);
    else
        nameField_->setText(selected >= 0 && !model_.entries()[size_t(selected)].folder
                                ? model_.entries()[size_t(selected)].name
                                : std::string());
    nameField_->setCaret(typing_);
    nameField_->setNote({});
    // Back to the top first, then to the selection: the old scroll position means nothing in a new
    // list, and reveal has the last word.
    if (relisted) list_->scrollTo(0);
    list_->reveal(selected);
    list_->setDirty();
    places_->setDirty();
}

// Takes the outcome of any attempt to open, save or navigate. Chosen ends the dialog, Navigated
// shows the new folder from its top, and Nothing leaves typed text in place so that it can be
// corrected. The replace question comes before done_ is set, and a missing confirmReplace_ counts
// as a refusal.
void FileChooserDialog::activate(FileChooserModel::Activation result) {
    // An existing file is replaced only when the user says so.
    if (result == FileChooserModel::Activation::Chosen && mode_ == FileDialogMode::Save &&
        access(model_.chosenPath().c_str(), F_OK) == 0 && !(confirmReplace_ && confirmReplace_(model_.chosenPath()))) {
        // chosen() needs only done_ and a path in the model, so a refused path left there would
        // turn a later cancel into a choice.
        model_.forgetChosen();
        refresh(false);
        // Returning here skips the reset below, so a typed name survives the refusal and can be
        // edited.
        nameField_->setNote("not replaced");
        return;
    }
    if (result == FileChooserModel::Activation::Chosen) done_ = true;
    // A name that was used, as a file or as a folder to go to, is finished with; the next
    // character starts a new one.
    if (result != FileChooserModel::Activation::Nothing) {
        typing_ = false;
        typed_.clear();
    }
    refresh(result == FileChooserModel::Activation::Navigated);
}

// Both modes prefer a typed name to the selection. They differ in the model call: saving accepts a
// name that does not exist yet, opening needs an existing file or folder.
void FileChooserDialog::open() {
    if (mode_ == FileDialogMode::Save) {
        const int selected = model_.selected();
        const bool file = selected >= 0 && !model_.entries()[size_t(selected)].folder;
        // Without a typed name and without a selected file there is nothing to save under, so a
        // selected folder is opened instead.
        if ((!typing_ || typed_.empty()) && !file) {
            activate(model_.activateSelected());  // a folder, or nothing
            return;
        }
        // The check above leaves only two cases, a typed name or a selected file, so selected is a
        // valid index whenever the second branch is taken.
        const std::string name = typing_ && !typed_.empty() ? typed_ : model_.entries()[size_t(selected)].name;
        const FileChooserModel::Activation result = model_.takeSaveName(name);
        activate(result);
        // Has to follow activate, whose refresh clears the note. A refused replacement had the
        // result Chosen, so its own note is not overwritten here.
        if (result == FileChooserModel::Activation::Nothing) nameField_->setNote("no such folder");
        return;
    }
    if (!typing_ || typed_.empty()) {
        activate(model_.activateSelected());
        return;
    }
    const FileChooserModel::Activation result = model_.takeTyped(typed_);
    activate(result);
    // The name stays for mending, with a word on why nothing happened.
    if (result == FileChooserModel::Activation::Nothing) nameField_->setNote("no such folder or file");
}

// Relies on onPrimaryPress having stored the click count before the frame passes the press on. The
// first press of a double click arrives with 1 and selects, the second with 2 and opens. Two quick
// presses on different rows only select, because the index must also be the selected one.
void FileChooserDialog::rowPressed(int index) {
    // Any press on a row gives up typed text, so that the field shows the row's name.
    typing_ = false;
    // The second press of a double click on the row the first one selected opens it.
    if (clicks_ == 2 && index == model_.selected()) {
        activate(model_.activate(index));
        return;
    }
    model_.select(index);
    refresh(false);
}

// A place that is no longer a folder yields Nothing, and the current list stays.
void FileChooserDialog::placePressed(int index) {
    typing_ = false;
    activate(model_.openPlace(index));
}

void FileChooserDialog::onText(const char* utf8) {
    // While the filter's list is open, typing must not change the name behind it.
    if (frame_->hasPopup() || utf8 == nullptr) return;
    // With "lead.fxp" prefilled, typing "a" gives "a", and a following "b" gives "ab", because
    // both conditions are false by then.
    if (!typing_ || prefilled_) typed_.clear();  // a name typed afresh replaces the selected or given one
    prefilled_ = false;
    typing_ = true;
    typed_ += utf8;
    refresh(false);
}

// The new filter rebuilds the entries, so the list counts as relisted and scrolls back to the top
// before the selection is revealed.
void FileChooserDialog::valueChanged(gui::CDrawContext*, gui::CControl* control) {
    if (control != filterMenu_) return;
    model_.setFilterIndex(filterMenu_->getCurrent());
    refresh(true);
}

// Handles a key in three stages: an open popup takes it, then name editing takes Space and
// Backspace, and the rest moves the selection or acts on it. The order matters because Backspace
// edits while typing and otherwise goes to the parent folder.
void FileChooserDialog::onKey(DialogKey key) {
    if (frame_->hasPopup()) {
        // The filter's list is open: Escape closes it, everything else waits.
        if (key == DialogKey::Escape) frame_->closePopup();
        return;
    }
    if (typing_) {
        // Space comes as a key and not as text, so it is passed on by hand. Outside typing it
        // falls to the default case and does nothing.
        if (key == DialogKey::Space) {
            onText(" ");
            return;
        }
        // With "a" typed, the first Backspace empties the field but stays in typing, the second
        // ends typing, and only a third goes to the parent folder.
        if (key == DialogKey::Backspace) {
            prefilled_ = false;
            // Back one character (a whole UTF-8 sequence); with nothing left, the selection shows again.
            if (typed_.empty()) typing_ = false;
            while (!typed_.empty() && (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
            // The loop above removed the continuation bytes, this removes the lead byte: for "é"
            // (C3 A9) first A9, then C3.
            if (!typed_.empty()) typed_.pop_back();
            refresh(false);
            return;
        }
    }
    // One row less than fits, so a row of the old page stays in view: 16 visible rows move by 15.
    // At least 1, so that the keys still move in a tiny list.
    const int page = std::max(1, list_->visibleRows() - 1);
    const bool moves = key == DialogKey::Up || key == DialogKey::Down || key == DialogKey::PageUp ||
                       key == DialogKey::PageDown || key == DialogKey::Home || key == DialogKey::End;
    // Moving the selection drops the typed name; otherwise refresh would go on showing it instead
    // of the newly selected file.
    if (moves) typing_ = false;
    switch (key) {
        case DialogKey::Up: model_.moveSelection(-1); break;
        case DialogKey::Down: model_.moveSelection(1); break;
        case DialogKey::PageUp: model_.moveSelection(-page); break;
        case DialogKey::PageDown: model_.moveSelection(page); break;
        case DialogKey::Home: model_.select(0); break;
        // In an empty list this asks for -1, which select takes as no selection.
        case DialogKey::End: model_.select(int(model_.entries().size()) - 1); break;
        case DialogKey::Enter: open(); return;
        // goUp tells whether the folder changed, which is just what refresh needs to know; at the
        // root it is false and the scroll position stays.
        case DialogKey::Backspace: refresh(model_.goUp()); return;
        case DialogKey::Escape: done_ = true; return;
        default: return;
    }
    refresh(false);
}

namespace {

// Gathers the starting points anew for each dialog, so changed environment variables and
// remembered folders take effect at the next opening.
FileChooserSurroundings userSurroundings() {
    FileChooserSurroundings surroundings;
    surroundings.home = homeFolder();
    const char* config = getenv("XDG_CONFIG_HOME");
    surroundings.desktop = userFolder(UserFolder::Desktop, config, surroundings.home.c_str());
    surroundings.music = userFolder(UserFolder::Music, config, surroundings.home.c_str());
    surroundings.recentFolders = userRememberedFolders();
    return surroundings;
}

}  // namespace

bool showFileChooserDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook) {
    if (path == nullptr || capacity == 0) return false;
    // The entry path need not be terminated within the buffer.
    const std::string entry(path, strnlen(path, capacity));
    FileChooserDialog dialog(entry.c_str(), userSurroundings(), hook);
    // Leaves path untouched when no window could be shown and when the user cancelled.
    if (!runModalDialog(owner, title != nullptr ? title : "", dialog) || !dialog.chosen()) return false;
    // A reference into the dialog's model, valid until this function returns. For the remembered
    // folder, "/s/kick.wav" is cut at 2 to "/s", while "/kick.wav" has its slash at 0 and the
    // minimum of 1 keeps "/".
    const std::string& chosen = dialog.model().chosenPath();
    // Kept for the next time, whether or not the path fits the caller's buffer; a settings file
    // that cannot be written only means the chooser starts elsewhere then.
    rememberUserFolder(chosen.substr(0, std::max<size_t>(1, chosen.rfind('/'))));
    // The terminator needs a byte too: a path of 255 characters just fits a capacity of 256.
    if (chosen.size() + 1 > capacity) return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

// Opens only, in the default mode, and without a hook, so selecting a file previews nothing.
bool showTuningChooserDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return false;
    const std::string entry(path, strnlen(path, capacity));
    // Like a preset file, a tuning file does not change the sample folders the settings keep.
    FileChooserDialog dialog(entry.c_str(), userSurroundings(), nullptr,
                             keyMapping ? FileKind::KeyMappings : FileKind::Scales);
    if (!runModalDialog(owner, title != nullptr ? title : "", dialog) || !dialog.chosen()) return false;
    const std::string& chosen = dialog.model().chosenPath();
    if (chosen.size() + 1 > capacity) return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

bool showPresetChooserDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return false;
    const std::string entry(path, strnlen(path, capacity));
    const bool program = kind == PresetFileKind::Program;
    const bool save = mode == FileDialogMode::Save;
    const char* title = save ? (program ? "Save preset" : "Save bank") : (program ? "Load preset" : "Load bank");
    // Called from activate while the dialog's own loop is running, so the question is a modal
    // window within a modal window. It is passed for loading as well, but activate asks only when
    // saving. Any answer other than Yes keeps the file.
    const auto confirm = [owner](const std::string& file) {
        // The message names only the file: "/p/lead.fxp" gives "lead.fxp exists already. Replace
        // it?".
        const std::string text = file.substr(file.rfind('/') + 1) + " exists already. Replace it?";
        return messageBox(owner, text.c_str(), "Velmora", MessageButtons::YesNo, MessageIcon::Question) ==
               MessageAnswer::Yes;
    };
    // The sample folders the settings file keeps are offered, but a preset file does not change them.
    FileChooserDialog dialog(entry.c_str(), userSurroundings(), nullptr, program ? FileKind::Programs : FileKind::Banks,
                             mode, confirm);
    if (!runModalDialog(owner, title, dialog) || !dialog.chosen()) return false;
    const std::string& chosen = dialog.model().chosenPath();
    if (chosen.size() + 1 > capacity) return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

}  // namespace velmora::linux_platform
