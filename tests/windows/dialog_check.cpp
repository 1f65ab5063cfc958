#include "tests/windows/dialog_check.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/windows/preset_dialog.h"
#include "platform/windows/tuning_dialog.h"
#include "platform/windows/win32.h"
#include <dlgs.h>

namespace velmora::test {

namespace {

// What the second thread does with one dialog, and what it saw.
struct Drive {
    const char* title = "";       // the dialog's caption
    const char* typed = "";       // typed into the name field; null: the dialog is cancelled
    bool answerOverwrite = false; // an overwrite question is expected and answered Yes
    char filter[128] = {};        // the file type shown
    bool found = false;
    bool overwriteAsked = false;
};

constexpr int kWaits = 400;  // of 25 ms: ten seconds for a window to come

HWND waitForWindow(const char* title, HWND other) {
    for (int i = 0; i < kWaits; ++i) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            char caption[128] = {};
            GetWindowTextA(w, caption, sizeof caption);
            if (w != other && IsWindowVisible(w) && std::strcmp(caption, title) == 0) return w;
        }
        Sleep(25);
    }
    return nullptr;
}

// The file name field: the Explorer dialogs' combo box, or the older edit field.
HWND nameField(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, cmb13)) return combo;
    return GetDlgItem(dialog, edt1);
}

DWORD WINAPI drive(void* argument) {
    Drive& d = *static_cast<Drive*>(argument);
    HWND dialog = waitForWindow(d.title, nullptr);
    if (!dialog) return 1;
    d.found = true;
    Sleep(200);  // let the dialog finish filling its controls
    HWND types = GetDlgItem(dialog, cmb1);
    const LRESULT chosen = SendMessageA(types, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && SendMessageA(types, CB_GETLBTEXTLEN, WPARAM(chosen), 0) < LRESULT(sizeof d.filter))
        SendMessageA(types, CB_GETLBTEXT, WPARAM(chosen), reinterpret_cast<LPARAM>(d.filter));
    if (!d.typed) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    }
    SendMessageA(nameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(d.typed));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    if (d.answerOverwrite) {
        // The question comes in a message box of the dialog's caption.
        HWND question = waitForWindow(d.title, dialog);
        if (!question) return 1;
        d.overwriteAsked = true;
        PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), LPARAM(GetDlgItem(question, IDYES)));
    }
    return 0;
}

struct Case {
    const char* what;
    FileDialogMode mode;
    PresetFileKind kind;
    const char* start;     // the path the dialog starts at, within the folder
    Drive drive;
    const char* expected;  // the path returned, within the folder; null: the dialog answers false
    const char* filter;    // the file type it shows first
};

void touch(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

// Opens one dialog through open(path, capacity) while a second thread drives it; true when it
// answered as the case expects.
template <typename Open>
bool runCase(const std::string& in, Case& c, Open open) {
    char path[512];
    std::snprintf(path, sizeof path, "%s%s", in.c_str(), c.start);
    HANDLE thread = CreateThread(nullptr, 0, drive, &c.drive, 0, nullptr);
    const bool answered = open(path, sizeof path);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    const std::string expected = c.expected ? in + c.expected : in + c.start;
    const bool ok = c.drive.found && answered == (c.expected != nullptr) && _stricmp(path, expected.c_str()) == 0 &&
                    std::strcmp(c.drive.filter, c.filter) == 0 && c.drive.overwriteAsked == c.drive.answerOverwrite;
    std::printf("%s: %s (dialog %s, file type \"%s\", answered %d, path %s%s)\n", c.what, ok ? "ok" : "FAILED",
                c.drive.found ? "shown" : "not found", c.drive.filter, answered, path,
                c.drive.overwriteAsked ? ", overwrite asked" : "");
    return ok;
}

}  // namespace

int checkPresetDialogs(const char* folder) {
    const std::string in = std::string(folder) + "\\";
    touch(in + "song.fxp");
    touch(in + "kept.fxb");
    const std::string full = in + "typed in full.fxp";
    Case cases[] = {
        {"load preset, a name typed", FileDialogMode::Open, PresetFileKind::Program, "start.fxp",
         {"Load preset", "song.fxp"}, "song.fxp", "VST preset (.fxp)"},
        {"save bank, a name without its extension", FileDialogMode::Save, PresetFileKind::Bank, "start.fxb",
         {"Save bank", "new bank"}, "new bank.fxb", "VST bank (.fxb)"},
        {"save bank over a file, overwrite answered yes", FileDialogMode::Save, PresetFileKind::Bank, "start.fxb",
         {"Save bank", "kept.fxb", true}, "kept.fxb", "VST bank (.fxb)"},
        {"save preset, a whole path typed", FileDialogMode::Save, PresetFileKind::Program, "start.fxp",
         {"Save preset", full.c_str()}, "typed in full.fxp", "VST preset (.fxp)"},
        {"load bank, cancelled", FileDialogMode::Open, PresetFileKind::Bank, "start.fxb", {"Load bank", nullptr},
         nullptr, "VST bank (.fxb)"},
    };
    int failed = 0;
    for (Case& c : cases)
        failed += !runCase(in, c, [&](char* path, size_t capacity) {
            return windows_platform::presetDialog(nullptr, c.mode, c.kind, path, capacity);
        });
    touch(in + "just.scl");
    Case tunings[] = {
        {"load scale, a name typed", {}, {}, "start.scl", {"Load scale", "just.scl"}, "just.scl", "Scala scale (.scl)"},
        {"load keyboard mapping, cancelled", {}, {}, "start.kbm", {"Load keyboard mapping", nullptr}, nullptr,
         "Scala keyboard mapping (.kbm)"},
    };
    for (Case& c : tunings)
        failed += !runCase(in, c, [&](char* path, size_t capacity) {
            const bool keyMapping = std::strstr(c.start, ".kbm") != nullptr;
            return windows_platform::openTuningDialog(nullptr, c.drive.title, keyMapping, path, capacity);
        });
    return failed == 0 ? 0 : 1;
}

}  // namespace velmora::test
