// The Windows implementation of PlatformServices; each call forwards to the file that does it.
#pragma once

#include "platform/services.h"

namespace velmora::windows_platform {

// Has no fields, so a single instance can serve every caller. Owner and parent windows cross this
// interface as void*, which keeps Windows types out of the declarations.
class WindowsServices final : public PlatformServices {
public:
    // The text goes into a buffer the caller owns, with capacity as its size. Nothing is returned,
    // so the call itself cannot report a failure.
    void installationFolder(char* out, size_t capacity) override;
    void manualFolder(char* out, size_t capacity) override;
    char pathSeparator() const override { return '\\'; }
    bool openDocument(const char* path) override;
    bool searchFile(const char* name, char* out, size_t capacity) override;
    MessageAnswer messageBox(void* owner, const char* text, const char* caption, MessageButtons buttons,
                             MessageIcon icon) override;
    int screenWidth() override;
    int screenHeight() override;
    bool mouseButtonsSwapped() override;
    // The desktop's dots per inch over 96.
    double screenScale() override;
    // Compare two readings by subtracting them as uint32_t, which stays right across a wrap: 5 -
    // 0xFFFFFFFB is 10.
    uint32_t milliseconds() override;
    bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                          SampleDialogHook* hook) override;
    bool presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) override;
    // capacity is the room in data; the byte count comes back through size.
    bool readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) override;
    bool replaceFile(const char* path, const unsigned char* data, size_t size) override;
    bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) override;
    bool readUserFile(const char* name, char* out, size_t capacity, size_t& length) override;
    bool writeUserFile(const char* name, const char* text, size_t length) override;
    bool removeUserFile(const char* name) override;
    int editorZoom() override;
    bool setEditorZoom(int percent) override;
    std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                                   ChildWindowClient& client) override;
};

}  // namespace velmora::windows_platform
