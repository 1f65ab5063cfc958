// The operating-system services the instrument uses, behind one interface. The Linux and
// Windows layers implement it; tests use the scripted fake. Nothing here includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/child_window.h"

namespace velmora {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Question };
enum class MessageAnswer { Ok, Yes, No };

// The preset files the preset dialog lists: a program (.fxp) or a bank (.fxb).
enum class PresetFileKind { Program, Bank };
enum class FileDialogMode { Open, Save };

// Told by the sample dialog about the file the user has selected, while the dialog is open
// and on the thread that opened it.
class SampleDialogHook {
public:
    // path: the selected file's full path. True when the hook took the path.
    virtual bool onSelectionChanged(const char* path) = 0;

protected:
    ~SampleDialogHook() = default;
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // The folder the instrument is installed in (no trailing separator), written into out
    // (capacity bytes, always terminated). Empty when unknown.
    virtual void installationFolder(char* out, size_t capacity) = 0;

    // The folder whose "poo" folder holds the manual (no trailing separator), written into out
    // (capacity bytes, always terminated). Where the installation folder is unknown a platform
    // may fall back to the host's plug-in folder or a fixed default.
    virtual void manualFolder(char* out, size_t capacity) = 0;
    // The separator between folder names in paths of this platform.
    virtual char pathSeparator() const = 0;

    // Opens a document with the desktop's viewer; true when it could be started.
    virtual bool openDocument(const char* path) = 0;

    // Looks for a file of this name in the places the platform searches; true and the full
    // path in out when found.
    virtual bool searchFile(const char* name, char* out, size_t capacity) = 0;

    // A modal message box; owner is the native parent window or null.
    virtual MessageAnswer messageBox(void* owner, const char* text, const char* caption,
                                     MessageButtons buttons, MessageIcon icon) = 0;

    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    // True when the user swapped the primary and secondary mouse buttons and the pointer is
    // read as physical buttons (Windows). X11 reports buttons after the user's mapping: false.
    virtual bool mouseButtonsSwapped() = 0;

    // A millisecond clock (wraps after about 49 days).
    virtual uint32_t milliseconds() = 0;

    // The modal file-open dialog for samples, owned by the native window owner (or null),
    // with this title and the filters "All compatible samples (.wav .aif .aiff)",
    // "Wave files (.wav)" and "Aiff files (.aif .aiff)" (the first one chosen); only existing
    // files can be chosen. path (capacity bytes) holds the file to start from on entry and
    // the chosen file's full path when the result is true; a cancel or a failure leaves it
    // as it was and answers false. Every selection change is passed to hook (when not null).
    virtual bool openSampleDialog(void* owner, const char* title, char* path, size_t capacity,
                                  SampleDialogHook* hook) = 0;

    // The modal dialog for preset files, owned by owner (or null), with the filters of the kind
    // ("VST preset (.fxp)" or "VST bank (.fxb)", first) and "All files". Open chooses an
    // existing file; Save takes a name (the kind's extension added when it has none) and asks
    // before an existing file is replaced. path (capacity bytes) holds the file to start from
    // on entry and the full path when the result is true; a cancel or a failure leaves it.
    virtual bool presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path,
                              size_t capacity) = 0;
    // Reads a whole file of at most capacity bytes into data; false when it cannot be read or
    // is larger.
    virtual bool readFile(const char* path, unsigned char* data, size_t capacity, size_t& size) = 0;
    // Writes the bytes as the file at path: into a new file beside it, then renamed over it, so
    // that a failure leaves what was there. False when any step fails.
    virtual bool replaceFile(const char* path, const unsigned char* data, size_t size) = 0;

    // A child window of exactly width x height pixels inside the host's window parent (an X11
    // Window id, a Win32 HWND), shown at once; null where there is no window system.
    virtual std::unique_ptr<ChildWindow> createChildWindow(void* parent, int width, int height,
                                                           ChildWindowClient& client) = 0;

    // The modal file-open dialog for a tuning: Scala scales (.scl), or keyboard mappings (.kbm)
    // when keyMapping; path as for openSampleDialog. False where the platform has none.
    virtual bool openTuningDialog(void* owner, const char* title, bool keyMapping, char* path, size_t capacity) {
        (void)owner, (void)title, (void)keyMapping, (void)path, (void)capacity;
        return false;
    }

    // The user's own settings files, by plain name (the controller map, the tuning): read whole
    // into out (capacity bytes, terminated, its length in length), replaced atomically, removed.
    // False where the platform keeps none or the file is missing, damaged or too large.
    virtual bool readUserFile(const char* name, char* out, size_t capacity, size_t& length) {
        (void)name, (void)out, (void)capacity;
        length = 0;
        return false;
    }
    virtual bool writeUserFile(const char* name, const char* text, size_t length) {
        (void)name, (void)text, (void)length;
        return false;
    }
    virtual bool removeUserFile(const char* name) {
        (void)name;
        return false;
    }
    // The editor's zoom the user chose, in percent, from the per-user settings; 0 when none was
    // chosen (or the platform keeps none).
    virtual int editorZoom() { return 0; }
    // Keeps the user's choice of zoom; false when it could not be kept.
    virtual bool setEditorZoom(int percent) { (void)percent; return false; }
    // How many device pixels the screen gives one pixel of a plain desktop (1 at 96 dots per
    // inch), as the desktop's settings tell; 1 when they tell nothing.
    virtual double screenScale() { return 1.0; }

    // Told on the loading thread just before a sample file is read and decoded, with none of
    // the instrument's locks held. Nothing to do on a real platform; a test's may hold the
    // load here.
    virtual void sampleReadStarting(const char* path) { (void)path; }
};

// The services of the platform the binary was built for (one instance per process).
PlatformServices& systemServices();

}  // namespace velmora
