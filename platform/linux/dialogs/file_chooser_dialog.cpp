#include "platform/linux/dialogs/file_chooser_dialog.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/toolkit/option_menu.h"
#include "platform/linux/dialogs/dialog_views.h"
#include "platform/linux/dialogs/file_list_view.h"
#include "platform/linux/dialogs/places_view.h"
#include "platform/linux/folder_memory.h"
#include "platform/linux/user_folders.h"

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 420;
constexpr int kMargin = 14;
constexpr int kLabelWidth = 58;
constexpr int kFieldLeft = kMargin + kLabelWidth;
constexpr int kStripTop = 346;
constexpr int kListTop = 46;
constexpr int kListBottom = kListTop + 16 * FileListView::kRowHeight + 2;
constexpr int kPlacesRight = 164;
constexpr gui::CRect kPathRect{kFieldLeft, 14, kWidth - kMargin, 36};
constexpr gui::CRect kPlacesRect{kMargin, kListTop, kPlacesRight, kListBottom};
constexpr gui::CRect kListRect{kPlacesRight + 8, kListTop, kWidth - kMargin, kListBottom};
constexpr gui::CRect kFilterRect{kFieldLeft, 356, 480, 378};
constexpr gui::CRect kOpenRect{498, 354, 578, 380};
constexpr gui::CRect kCancelRect{586, 354, kWidth - kMargin, 380};
constexpr gui::CRect kNameRect{kFieldLeft, 388, kWidth - kMargin, 410};

std::string homeFolder() {
    if (const char* home = getenv("HOME"); home != nullptr && home[0] != 0) return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

}  // namespace

FileChooserDialog::FileChooserDialog(const char* entryPath, const FileChooserSurroundings& surroundings,
                                     SampleDialogHook* hook, SampleFilter first, int filters)
    : model_(hook, first), firstFilter_(int(first)) {
    model_.start(entryPath, surroundings);
    frame_ = std::make_unique<gui::CFrame>(gui::CRect{0, 0, kWidth, kHeight},
                                           dialogBackground(kWidth, kHeight, kStripTop));
    frame_->addView(std::make_unique<TextLabel>(gui::CRect{kMargin, kPathRect.top, kFieldLeft - 6, kPathRect.bottom},
                                                "Folder", kLabelDim));
    pathField_ = static_cast<TextField*>(frame_->addView(std::make_unique<TextField>(kPathRect)));
    places_ = static_cast<PlacesView*>(frame_->addView(
        std::make_unique<PlacesView>(kPlacesRect, model_, [this](int index) { placePressed(index); })));
    list_ = static_cast<FileListView*>(
        frame_->addView(std::make_unique<FileListView>(kListRect, model_, [this](int index) { rowPressed(index); })));

    frame_->addView(std::make_unique<TextLabel>(
        gui::CRect{kMargin, kFilterRect.top, kFieldLeft - 6, kFilterRect.bottom}, "Type", kLabelDim));
    auto menu = std::make_unique<gui::COptionMenu>(kFilterRect, static_cast<gui::CControlListener*>(this), 0);
    for (int i = firstFilter_; i < firstFilter_ + filters && i < kFilterCount; ++i)
        menu->addEntry(sampleFilterName(SampleFilter(i)));
    menu->setFont(kTextFont);
    menu->setFontColor(kFieldText);
    menu->setBackColor(kField);
    menu->setFrameColor(kFieldFrame);
    menu->setCurrent(int(model_.filter()) - firstFilter_);
    filterMenu_ = static_cast<gui::COptionMenu*>(frame_->addView(std::move(menu)));

    frame_->addView(std::make_unique<TextLabel>(gui::CRect{kMargin, kNameRect.top, kFieldLeft - 6, kNameRect.bottom},
                                                "File", kLabelDim));
    nameField_ = static_cast<TextField*>(frame_->addView(std::make_unique<TextField>(kNameRect)));
    frame_->addView(std::make_unique<DialogButton>(kOpenRect, "Open", true, [this] { open(); }));
    frame_->addView(std::make_unique<DialogButton>(kCancelRect, "Cancel", false, [this] { done_ = true; }));
    refresh(true);
}

FileChooserDialog::~FileChooserDialog() = default;

gui::CRect FileChooserDialog::rowRect(int index) const { return list_->rowRect(index); }

gui::CRect FileChooserDialog::filterRect() const { return kFilterRect; }

gui::CRect FileChooserDialog::placeRect(int index) const { return places_->rowRect(index); }

const std::string& FileChooserDialog::nameText() const { return nameField_->text(); }

void FileChooserDialog::refresh(bool relisted) {
    pathField_->setText(model_.folder());
    const int selected = model_.selected();
    if (typing_)
        nameField_->setText(typed_);
    else
        nameField_->setText(selected >= 0 && !model_.entries()[size_t(selected)].folder
                                ? model_.entries()[size_t(selected)].name
                                : std::string());
    nameField_->setCaret(typing_);
    nameField_->setNote({});
    if (relisted) list_->scrollTo(0);
    list_->reveal(selected);
    list_->setDirty();
    places_->setDirty();
}

void FileChooserDialog::activate(FileChooserModel::Activation result) {
    if (result == FileChooserModel::Activation::Chosen) done_ = true;
    if (result != FileChooserModel::Activation::Nothing) {
        typing_ = false;
        typed_.clear();
    }
    refresh(result == FileChooserModel::Activation::Navigated);
}

void FileChooserDialog::open() {
    if (!typing_ || typed_.empty()) {
        activate(model_.activateSelected());
        return;
    }
    const FileChooserModel::Activation result = model_.takeTyped(typed_);
    activate(result);
    // The name stays for mending, with a word on why nothing happened.
    if (result == FileChooserModel::Activation::Nothing) nameField_->setNote("no such folder or file");
}

void FileChooserDialog::rowPressed(int index) {
    typing_ = false;
    // The second press of a double click on the row the first one selected opens it.
    if (clicks_ == 2 && index == model_.selected()) {
        activate(model_.activate(index));
        return;
    }
    model_.select(index);
    refresh(false);
}

void FileChooserDialog::placePressed(int index) {
    typing_ = false;
    activate(model_.openPlace(index));
}

void FileChooserDialog::onText(const char* utf8) {
    if (frame_->hasPopup() || utf8 == nullptr) return;
    if (!typing_) typed_.clear();  // a name typed afresh replaces the selected one
    typing_ = true;
    typed_ += utf8;
    refresh(false);
}

void FileChooserDialog::valueChanged(gui::CDrawContext*, gui::CControl* control) {
    if (control != filterMenu_) return;
    model_.setFilter(SampleFilter(firstFilter_ + filterMenu_->getCurrent()));
    refresh(true);
}

void FileChooserDialog::onKey(DialogKey key) {
    if (frame_->hasPopup()) {
        // The filter's list is open: Escape closes it, everything else waits.
        if (key == DialogKey::Escape) frame_->closePopup();
        return;
    }
    if (typing_) {
        if (key == DialogKey::Space) {
            onText(" ");
            return;
        }
        if (key == DialogKey::Backspace) {
            // Back one character (a whole UTF-8 sequence); with nothing left, the selection shows again.
            if (typed_.empty()) typing_ = false;
            while (!typed_.empty() && (static_cast<unsigned char>(typed_.back()) & 0xC0) == 0x80) typed_.pop_back();
            if (!typed_.empty()) typed_.pop_back();
            refresh(false);
            return;
        }
    }
    const int page = std::max(1, list_->visibleRows() - 1);
    const bool moves = key == DialogKey::Up || key == DialogKey::Down || key == DialogKey::PageUp ||
                       key == DialogKey::PageDown || key == DialogKey::Home || key == DialogKey::End;
    if (moves) typing_ = false;
    switch (key) {
        case DialogKey::Up: model_.moveSelection(-1); break;
        case DialogKey::Down: model_.moveSelection(1); break;
        case DialogKey::PageUp: model_.moveSelection(-page); break;
        case DialogKey::PageDown: model_.moveSelection(page); break;
        case DialogKey::Home: model_.select(0); break;
        case DialogKey::End: model_.select(int(model_.entries().size()) - 1); break;
        case DialogKey::Enter: open(); return;
        case DialogKey::Backspace: refresh(model_.goUp()); return;
        case DialogKey::Escape: done_ = true; return;
        default: return;
    }
    refresh(false);
}

bool showFileChooserDialog(void* owner, const char* title, char* path, size_t capacity, SampleDialogHook* hook,
                           SampleFilter first, int filters) {
    if (path == nullptr || capacity == 0) return false;
    // The entry path need not be terminated within the buffer.
    const std::string entry(path, strnlen(path, capacity));
    FileChooserSurroundings surroundings;
    surroundings.home = homeFolder();
    const char* config = getenv("XDG_CONFIG_HOME");
    surroundings.desktop = userFolder(UserFolder::Desktop, config, surroundings.home.c_str());
    surroundings.music = userFolder(UserFolder::Music, config, surroundings.home.c_str());
    surroundings.recentFolders = userRememberedFolders();
    FileChooserDialog dialog(entry.c_str(), surroundings, hook, first, filters);
    if (!runModalDialog(owner, title != nullptr ? title : "", dialog) || !dialog.chosen()) return false;
    const std::string& chosen = dialog.model().chosenPath();
    // Kept for the next time, whether or not the path fits the caller's buffer; a settings file
    // that cannot be written only means the chooser starts elsewhere then.
    rememberUserFolder(chosen.substr(0, std::max<size_t>(1, chosen.rfind('/'))));
    if (chosen.size() + 1 > capacity) return false;
    memcpy(path, chosen.c_str(), chosen.size() + 1);
    return true;
}

}  // namespace velmora::linux_platform
