/*
 * Answers the program's platform requests on Windows. Screen, mouse and tick questions go straight
 * to Win32, while file, dialog, document, zoom and window requests pass with their arguments and
 * results unchanged to free functions of the windows_platform namespace. The object itself keeps
 * no state. systemServices gives callers the one shared instance as a PlatformServices reference.
 */
#include "platform/windows/windows_services.h"

#include "platform/windows/installation_folder.h"
#include "platform/windows/message_box.h"
#include "platform/windows/preset_dialog.h"
#include "platform/windows/sample_dialog.h"
#include "platform/windows/shell_document.h"
#include "platform/windows/tuning_dialog.h"
#include "platform/windows/user_files.h"
#include "platform/windows/win32.h"
#include "platform/windows/win32_child_window.h"

namespace velmora {

namespace windows_platform {

// The namespace in front of the call is needed: inside the method the bare name means the method
// itself, and the call would recurse without end. The same holds for the other forwarders that
// share their function's name.
void WindowsServices::installationFolder(char* out, size_t capacity) {
    windows_platform::installationFolder(out, capacity);
}

void WindowsServices::manualFolder(char* out, size_t capacity) { windows_platform::manualFolder(out, capacity); }

bool WindowsServices::openDocument(const char* path) { return windows_platform::openDocument(path); }

bool WindowsServices::searchFile(const char* name, char* out, size_t capacity) {
    return windows_platform::searchFile(name, out, capacity);
}

MessageAnswer WindowsServices::messageBox(void* owner, const char* text, const char* caption,
                                          MessageButtons buttons, MessageIcon icon) {
    return windows_platform::messageBox(owner, text, caption, buttons, icon);
}

// Pixels of the primary monitor; a second monitor does not widen it.
int WindowsServices::screenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int WindowsServices::screenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// The window reads the buttons with GetAsyncKeyState, which reports the physical ones.
bool WindowsServices::mouseButtonsSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

// Windows counts 96 dots per inch as 100 %, so 144 gives 1.5. Without a device context, or with a
// dpi that is not positive, the answer is 1.0 and callers can still multiply by it.
double WindowsServices::screenScale() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 1.0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Dividing by the double 96.0 keeps the fraction; whole-number division would turn 144 / 96
    // into 1.
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

// Counts from the system's start and wraps to 0 after about 49.7 days.
uint32_t WindowsServices::milliseconds() { return GetTickCount(); }

bool WindowsServices::openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                                       SampleDialogHook* hook) {
    return windows_platform::openSampleDialog(owner, title, path, capacity, hook);
}

bool WindowsServices::presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path,
                                   size_t capacity) {
    return windows_platform::presetDialog(owner, mode, kind, path, capacity);
}

bool WindowsServices::readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) {
    return windows_platform::readWholeFile(path, data, capacity, size);
}

bool WindowsServices::replaceFile(const char* path, const unsigned char* data, size_t size) {
    return windows_platform::replaceWholeFile(path, data, size);
}

bool WindowsServices::openTuningDialog(void* owner, const char* title, bool keyMapping, char* path,
                                       size_t capacity) {
    return windows_platform::openTuningDialog(owner, title, keyMapping, path, capacity);
}

bool WindowsServices::readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
    return windows_platform::readUserFile(name, out, capacity, length);
}

bool WindowsServices::writeUserFile(const char* name, const char* text, size_t length) {
    return windows_platform::writeUserFile(name, text, length);
}

bool WindowsServices::removeUserFile(const char* name) { return windows_platform::removeUserFile(name); }

int WindowsServices::editorZoom() { return userZoomSetting(); }

bool WindowsServices::setEditorZoom(int percent) { return keepUserZoomSetting(percent); }

// Ownership of the window passes to the caller. A null result passes through as well, so it has to
// be tested before use.
std::unique_ptr<ChildWindow> WindowsServices::createChildWindow(void* parent, int width, int height,
                                                               ChildWindowClient& client) {
    return createWin32ChildWindow(parent, width, height, client);
}

}  // namespace windows_platform

// The instance is built on the first call, and C++ builds it just once even when several threads
// arrive together.
PlatformServices& systemServices() {
    static windows_platform::WindowsServices services;
    return services;
}

}  // namespace velmora
