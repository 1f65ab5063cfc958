// A scripted PlatformServices for tests: answers come from what the test set up, and every
// document opened, file searched for and message box shown is recorded. Safe to call from
// several threads; the record accessors return copies.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_child_window.h"
#include "platform/services.h"

namespace velmora {

// One sample dialog the code under test opened, and what the hook answered to each
// scripted selection.
struct ShownSampleDialog {
    void* owner;
    std::string title;
    std::string initialPath;
    std::vector<bool> hookAnswers;
};

struct ShownPresetDialog {
    void* owner;
    FileDialogMode mode;
    PresetFileKind kind;
    std::string initialPath;
};

struct ShownMessage {
    void* owner;
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
};

class FakeServices final : public PlatformServices {
public:
    // --- Script ---

    // Default "" (unknown).
    void setInstallationFolder(const char* folder);
    // The kept zoom (default 0: none chosen) and the screen's factor (default 1).
    void setEditorZoomSetting(int percent) { editorZoom_ = percent; }
    int editorZoomSetting() const { return editorZoom_; }
    void setScreenScale(double factor) { screenScale_ = factor; }
    // Default '/'.
    void setPathSeparator(char separator);

    // openDocument succeeds for paths added here...
    void addOpenableDocument(const char* path);
    // ...unless a queued result is waiting: each call takes the oldest one, whatever the path.
    void queueOpenDocumentResult(bool result);

    // searchFile(name) finds fullPath; names without an entry are not found.
    void setSearchResult(const char* name, const char* fullPath);

    // Each message box takes the oldest queued answer; with none queued it answers No to a
    // yes/no question and Ok otherwise.
    void queueMessageAnswer(MessageAnswer answer);

    // Each sample dialog takes the oldest queued script: it reports every selection to the
    // hook in order, then answers with chosenPath (null: cancel). With none queued it
    // cancels. A chosen path that does not fit the caller's buffer fails like a cancel.
    void queueSampleDialog(std::vector<std::string> selections, const char* chosenPath);

    // Each preset dialog takes the oldest queued answer: the chosen path, or null for a cancel.
    // With none queued it cancels.
    void queuePresetDialog(const char* chosenPath);
    // Files as readFile finds them and replaceFile leaves them, in memory (path: bytes).
    // failWrites: every replaceFile fails and changes nothing.
    void setFile(const char* path, std::vector<unsigned char> bytes);
    bool hasFile(const char* path) const;
    std::vector<unsigned char> file(const char* path) const;
    void setFailWrites(bool fail);

    // Default 1920 x 1080.
    void setScreenSize(int width, int height);
    // Default false.
    void setMouseButtonsSwapped(bool swapped);

    // Default 0; the clock only moves when told to.
    void setMilliseconds(uint32_t now);
    void advanceMilliseconds(uint32_t delta);

    // Default: no window system, createChildWindow answers null. When available, it creates a
    // FakeChildWindow. The services must outlive their windows.
    void setWindowSystem(bool available);

    // The next sample read waits in sampleReadStarting until releaseSampleRead; the others
    // go on. waitForHeldSampleRead returns once that read is waiting (or has been released).
    void holdNextSampleRead();
    void waitForHeldSampleRead();
    void releaseSampleRead();

    // --- Record ---

    std::vector<std::string> openedDocuments() const;  // every openDocument path, in order
    std::vector<std::string> searchedNames() const;    // every searchFile name, in order
    std::vector<ShownMessage> shownMessages() const;   // every message box, in order
    std::vector<ShownSampleDialog> shownSampleDialogs() const;  // every sample dialog, in order
    std::vector<ShownPresetDialog> shownPresetDialogs() const;  // every preset dialog, in order
    // The child window the code under test holds: the last one created, while it lives; else null.
    FakeChildWindow* childWindow() const;

    // --- PlatformServices ---

    void installationFolder(char* out, size_t capacity) override;
    void manualFolder(char* out, size_t capacity) override { installationFolder(out, capacity); }
    char pathSeparator() const override;
    bool openDocument(const char* path) override;
    bool searchFile(const char* name, char* out, size_t capacity) override;
    MessageAnswer messageBox(void* owner, const char* text, const char* caption,
                             MessageButtons buttons, MessageIcon icon) override;
    int screenWidth() override;
    int screenHeight() override;
    bool mouseButtonsSwapped() override;
    uint32_t milliseconds() override;
    bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                          SampleDialogHook* hook) override;
    bool presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity) override;
    bool readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) override;
    bool replaceFile(const char* path, const unsigned char* data, size_t size) override;
    std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                                   ChildWindowClient& client) override;
    void sampleReadStarting(const char* path) override;
    // A tuning dialog takes the sample dialogs' scripts and is recorded among them.
    bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) override {
        (void)keyMapping;
        return openSampleDialog(owner, title, path, capacity, nullptr);
    }
    // The user's files live in memory, shared by every instance on these services.
    bool readUserFile(const char* name, char* out, size_t capacity, size_t& length) override;
    bool writeUserFile(const char* name, const char* text, size_t length) override;
    bool removeUserFile(const char* name) override;
    std::map<std::string, std::string> userFiles;
    int editorZoom() override { return editorZoom_; }
    bool setEditorZoom(int percent) override {
        editorZoom_ = percent;
        return true;
    }
    double screenScale() override { return screenScale_; }

private:
    struct SampleDialogScript {
        std::vector<std::string> selections;
        bool choose = false;
        std::string chosenPath;
    };

    mutable std::mutex mutex_;
    std::string installationFolder_;
    std::atomic<char> separator_{'/'};
    std::set<std::string> openableDocuments_;
    std::deque<bool> openResults_;
    std::map<std::string, std::string> searchResults_;
    std::deque<MessageAnswer> messageAnswers_;
    std::atomic<int> editorZoom_{0};
    std::atomic<double> screenScale_{1.0};
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    bool buttonsSwapped_ = false;
    uint32_t milliseconds_ = 0;
    std::vector<std::string> openedDocuments_;
    std::vector<std::string> searchedNames_;
    std::vector<ShownMessage> shownMessages_;
    std::deque<SampleDialogScript> sampleDialogScripts_;
    std::vector<ShownSampleDialog> shownSampleDialogs_;
    std::deque<std::pair<bool, std::string>> presetDialogAnswers_;
    std::vector<ShownPresetDialog> shownPresetDialogs_;
    std::map<std::string, std::vector<unsigned char>> files_;
    bool failWrites_ = false;
    bool windowSystem_ = false;
    FakeChildWindow* childWindow_ = nullptr;

    std::mutex readMutex_;
    std::condition_variable readChanged_;
    std::atomic<bool> holdNextRead_{false};  // read without the lock first: reads not held take none
    bool readHeld_ = false;
    bool releaseRead_ = false;
};

}  // namespace velmora
