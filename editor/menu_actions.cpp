/*
 * Carries out the menu's entries on the synth, which is borrowed by reference. Loading runs from a
 * dialog to a path, a buffer and then the synth or its settings, which give a reason when they
 * refuse the content; saving runs from the synth into a buffer and then to the file. A cancelled
 * dialog ends the action silently, while a failure ends in a message box. The paths remembered for
 * the dialogs live in this object and last only as long as it does.
 */
#include "editor/menu_actions.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/base/project_version.h"
#include "core/base/text_copy.h"
#include "core/params/programs/sound_library.h"
#include "core/plugin/synth_effect.h"
#include "platform/services.h"

namespace velmora {

namespace {

constexpr char kCaption[] = "Velmora";
// Name, the project's version and the author line.
constexpr char kAboutText[] = "Velmora %s\nA three-row polyphonic synthesizer\nby Morvex SI";

PresetFileKind fileKind(PresetKind kind) {
    return kind == PresetKind::Program ? PresetFileKind::Program : PresetFileKind::Bank;
}

// Used both as the buffer size for saving and, with one byte added, as the read limit for loading.
size_t fileSize(PresetKind kind) { return kind == PresetKind::Program ? kProgramFileSize : kMaxPresetFileSize; }

}  // namespace

void MenuActions::message(const char* text) {
    synth_.services().messageBox(synth_.editorWindow(), text, kCaption, MessageButtons::Ok, MessageIcon::None);
}

void MenuActions::loadLibrarySound(int index) {
    // An index outside the library is ignored, so librarySound is not asked for an entry it does
    // not have.
    if (index < 0 || index >= librarySoundCount()) return;
    ProgramRecord record;
    // The qualified name picks the free function; inside the class the member of the same name
    // would hide it.
    velmora::loadLibrarySound(librarySound(index), record);
    synth_.loadIntoCurrent(record);
}

void MenuActions::loadFile(PresetKind kind) {
    char path[kPathSize];
    // path carries the last file of this kind into the dialog and the user's choice out of it.
    // Slot 0 is for programs and slot 1 for banks, here and in saveFile.
    copyText(path, lastPath_[kind == PresetKind::Program ? 0 : 1]);
    if (!synth_.services().presetDialog(synth_.editorWindow(), FileDialogMode::Open, fileKind(kind), path, sizeof path))
        return;
    // One byte more than the largest file, so that a larger one is told apart.
    const size_t capacity = fileSize(kind) + 1;
    // A failed allocation gives null instead of throwing, and is then reported like a file that
    // could not be read.
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[capacity]);
    size_t size = 0;
    // Room for the path, the reason and the words between them: why holds up to 159 characters and
    // the fixed words take 17, which fits in the 200 extra bytes.
    char text[kPathSize + 200];
    if (!data || !synth_.services().readFile(path, data.get(), capacity, size)) {
        snprintf(text, sizeof text, "Could not read %s.", path);
        message(text);
        return;
    }
    // Remembered once the file could be read, even if its content is refused below, so the next
    // dialog starts from it.
    copyText(lastPath_[kind == PresetKind::Program ? 0 : 1], path);
    char why[160];
    if (!synth_.loadPresetFile(data.get(), size, kind, why, sizeof why)) {
        snprintf(text, sizeof text, "%s was not loaded. %s", path, why);
        message(text);
    }
}

void MenuActions::saveFile(PresetKind kind) {
    char path[kPathSize];
    copyText(path, lastPath_[kind == PresetKind::Program ? 0 : 1]);
    if (!synth_.services().presetDialog(synth_.editorWindow(), FileDialogMode::Save, fileKind(kind), path, sizeof path))
        return;
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[fileSize(kind)]);
    const size_t size = data ? synth_.writePresetFile(data.get(), kind) : 0;
    if (!data || !synth_.services().replaceFile(path, data.get(), size)) {
        char text[kPathSize + 80];
        snprintf(text, sizeof text, "Could not save %s. Nothing was changed there.", path);
        message(text);
        return;
    }
    // Reached only after a successful write; a failed save leaves the remembered path as it was.
    copyText(lastPath_[kind == PresetKind::Program ? 0 : 1], path);
}

void MenuActions::resetControllers() { synth_.settings().resetControllers(); }

// Flips the setting as it is at the click, not as the menu's check mark showed it.
void MenuActions::toggleHoldPedal() { synth_.settings().setHoldPedal(!synth_.settings().holdPedal()); }

bool MenuActions::holdPedal() const { return synth_.settings().holdPedal(); }

void MenuActions::loadTuning(bool keyMapping) {
    char path[kPathSize];
    copyText(path, lastTuning_[keyMapping ? 1 : 0]);
    const char* title = keyMapping ? "Load keyboard mapping" : "Load scale";
    if (!synth_.services().openTuningDialog(synth_.editorWindow(), title, keyMapping, path, sizeof path)) return;
    // Remembered before reading, so a file that turns out unreadable or refused is still where the
    // next dialog starts.
    copyText(lastTuning_[keyMapping ? 1 : 0], path);
    std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[kMaxTuningText]);
    size_t size = 0;
    char text[kPathSize + 300];
    // A file as large as the buffer is too large: the text needs its terminator.
    if (!data || !synth_.services().readFile(path, data.get(), kMaxTuningText, size) || size >= kMaxTuningText) {
        snprintf(text, sizeof text, "Could not read %s.", path);
        message(text);
        return;
    }
    // Cuts the folders off for the name passed to the settings: with '/' as separator, "a/b.scl"
    // gives "b.scl". A path without a separator is used whole. name points into path and is valid
    // only while this call runs.
    const char* slash = strrchr(path, synth_.services().pathSeparator());
    const char* name = slash ? slash + 1 : path;
    const char* chars = reinterpret_cast<const char*>(data.get());
    char why[300];
    PlayingSettings& settings = synth_.settings();
    const bool loaded = keyMapping ? settings.loadKeyMapping(chars, size, name, true, why, sizeof why)
                                   : settings.loadScale(chars, size, name, true, why, sizeof why);
    if (!loaded) {
        snprintf(text, sizeof text, "The tuning stays as it was: %s.", why);
        message(text);
    }
}

void MenuActions::standardTuning() { synth_.settings().standardTuning(); }

void MenuActions::openManual() { synth_.openManual(); }

void MenuActions::about() {
    // The format's size already counts its terminator and the two characters of "%s", so 32 more
    // bytes leave room for a version of up to 34 characters.
    char text[sizeof kAboutText + 32];
    snprintf(text, sizeof text, kAboutText, kProjectVersion);
    message(text);
}

// Without an open editor the zoom reads as 100, and setZoom then does nothing.
int MenuActions::zoom() const { return synth_.editor() ? synth_.editor()->zoomPercent() : 100; }

void MenuActions::setZoom(int percent) {
    if (InstrumentEditor* editor = synth_.editor()) editor->setZoomPercent(percent);
}

}  // namespace velmora
