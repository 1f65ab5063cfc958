#include "platform/linux/services/linux_services.h"

#include "platform/linux/dialogs/file_chooser_dialog.h"
#include "platform/linux/installation_folder.h"
#include "platform/linux/dialogs/message_box.h"
#include "platform/linux/monotonic_clock.h"
#include "platform/linux/open_document.h"
#include "platform/linux/screen_scale.h"
#include "platform/linux/screen_size.h"
#include "platform/linux/search_file.h"
#include "platform/linux/user_file.h"
#include "platform/linux/whole_file.h"
#include "platform/linux/x11_child_window.h"
#include "platform/linux/zoom_setting.h"

namespace velmora {

namespace linux_platform {

void LinuxServices::installationFolder(char* out, size_t capacity) {
    linux_platform::installationFolder(out, capacity);
}

char LinuxServices::pathSeparator() const { return '/'; }

bool LinuxServices::openDocument(const char* path) { return linux_platform::openDocument(path); }

bool LinuxServices::searchFile(const char* name, char* out, size_t capacity) {
    return linux_platform::searchFile(name, out, capacity);
}

MessageAnswer LinuxServices::messageBox(void* owner, const char* text, const char* caption,
                                        MessageButtons buttons, MessageIcon icon) {
    return linux_platform::messageBox(owner, text, caption, buttons, icon);
}

int LinuxServices::screenWidth() { return screenSize().width; }

int LinuxServices::screenHeight() { return screenSize().height; }

uint32_t LinuxServices::milliseconds() { return monotonicMilliseconds(); }

bool LinuxServices::readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
    return linux_platform::readUserFile(name, out, capacity, length);
}

bool LinuxServices::writeUserFile(const char* name, const char* text, size_t length) {
    return linux_platform::writeUserFile(name, text, length);
}

bool LinuxServices::removeUserFile(const char* name) { return linux_platform::removeUserFile(name); }

int LinuxServices::editorZoom() { return userZoomSetting(); }

bool LinuxServices::setEditorZoom(int percent) { return keepUserZoomSetting(percent); }

double LinuxServices::screenScale() { return linux_platform::screenScale(); }

bool LinuxServices::presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) {
    return showPresetChooserDialog(owner, mode, kind, path, capacity);
}

bool LinuxServices::readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) {
    return readWholeFile(path, data, capacity, size);
}

bool LinuxServices::replaceFile(const char* path, const unsigned char* data, size_t size) {
    return replaceWholeFile(path, data, size, 0644);
}

bool LinuxServices::openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                                     SampleDialogHook* hook) {
    return showFileChooserDialog(owner, title, path, capacity, hook);
}

bool LinuxServices::openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) {
    return showTuningChooserDialog(owner, title, keyMapping, path, capacity);
}

std::unique_ptr<ChildWindow> LinuxServices::createChildWindow(void* parent, int width, int height,
                                                             ChildWindowClient& client) {
    return createX11ChildWindow(parent, width, height, client);
}

}  // namespace linux_platform

PlatformServices& systemServices() {
    static linux_platform::LinuxServices services;
    return services;
}

}  // namespace velmora
