// A row's sample as its signal module holds it, and the signal module's sample handling:
// the load button, the loop markers placed in the signal view, and the load point that
// (re)loads the path stored with a program.
//
// Wiring: the SignalModule owns one RowSample and, from onChange, calls
//   local 3 "load"       -> onSampleLoadButton(sample, context, buttons)
//   local 12 "sigWin"    -> onSampleWindow(sample, context, buttons)
//   local 535 load point -> onSampleLoadPoint(sample, context)
// and returns their result. The engine plays sample.playback (see sample_playback.h).
//
// Threads: these run on the editor's thread or on whatever thread sets parameters, in any
// mix, the audio thread included. Each takes sample.mutex while it reads or changes the
// fields below, and never holds it across a file read, a dialog or a message box: a load
// reads and decodes the file into a staging slot of its own, then takes the mutex only to
// publish the whole new state (data, format, kept channel, loop, peaks) in one step. Of loads
// into one row that overlap, only the one started last publishes. The audio thread never
// waits for the mutex (see SampleEditContext::mayWait), and a load point that finds the row
// as it asks (settled) or a signal view write without a button takes it not at all. Other
// readers of the fields (the signal view) take the mutex too.
#pragma once

#include "core/base/relaxed.h"

#include <cstdint>
#include <mutex>

#include "samples/sample_playback.h"
#include "samples/sample_slot.h"
#include "samples/settled_sample.h"
#include "samples/signal_view.h"

namespace velmora {

class PlatformServices;
class SamplePreview;

struct RowSample {
    // The loop the engine plays (also in playback's view).
    int32_t loopFlag = 0;
    double loopStart = 0.0;
    double loopEnd = 0.0;    // 0 when nothing is loaded or after an unload
    // The loaded sample's format and frame count, and the last load failure's text. Its
    // data buffer belongs to playback once published, so slot.data stays null here.
    SampleSlot slot;
    bool loaded = false;
    bool notFound = false;   // the stored path names no readable file
    char path[kSamplePathSize] = {};  // full path of the loaded file, "xUNLOADx" or empty
    int32_t columnPeaks[kSignalViewWidth] = {};  // buildPeaks of the loaded sample
    int32_t keptChannel = -1;  // -1 one-channel file; 0 or 1: the channel kept of a two-channel file

    // The latest load started (only it may publish) and, while it reads, its full path and
    // the channel it keeps of a two-channel file.
    uint64_t loadNumber = 0;
    bool loading = false;
    char loadingPath[kSamplePathSize] = {};
    int32_t loadingChannel = 0;

    SamplePlayback playback;
    std::mutex mutex;

    // Copied from the fields above at the end of every change, for lock-free comparisons.
    SettledSample settled;
    // Set when the audio thread could not run a load point without waiting for the mutex;
    // retryLoadPoint runs it at the audio thread's next block.
    Relaxed<bool> loadPointDeferred = false;
};

// The mouse buttons of the editor's own edit that caused the change (both false for a host,
// a controller, a program change or the window opening). onSampleWindow clears the one it
// used; the caller copies the state back to the editor's process-wide flags.
struct SampleEditButtons {
    bool primary = false;
    bool secondary = false;
};

// What the handlers need from the signal module and the plug-in object.
struct SampleEditContext {
    Relaxed<float>* values = nullptr;             // the signal module's values (locals 0..539)
    int row = 0;                         // 0..2
    int signalType = 0;                  // the module's signal type (4 = "sample")
    PlatformServices* services = nullptr;  // message boxes and the file dialog
    void* ownerWindow = nullptr;         // the editor's native window, or null
    const char* installationFolder = "";  // for "xINSTDIRx"
    SamplePreview* preview = nullptr;    // previews the dialog's selections; null: none
    // Off the editor's thread no message box may wait for the user: errors go to deferMessage
    // (shown later by the editor's thread), or nowhere when it is null.
    bool onEditorThread = true;
    void (*deferMessage)(void* user, const char* text, const char* caption) = nullptr;
    void* deferUser = nullptr;
    // False on the audio thread: the row's mutex is only tried there, and a load point that
    // cannot have it is left for retryLoadPoint at the next block.
    bool mayWait = true;
};

// Change results.
constexpr int32_t kSampleNoChange = 0;
constexpr int32_t kSampleRepaintView = 13;  // repaint local 12, the signal view

// Local 3 "load". Value 0 (release): 0. Secondary button: unload, 13. Primary button: the
// file dialog (with preview), then load the chosen file, ask which channel of a stereo
// file to keep, 13; a cancel or a failed load (shown in a message box): 0.
int32_t onSampleLoadButton(RowSample& sample, const SampleEditContext& context, SampleEditButtons& buttons);

// Local 12 "sigWin", with type "sample" and a sample loaded: the primary button places the
// loop start marker (value 21), the secondary the end marker (value 22) at the pointer's x,
// limited to the view; 13 when a marker moved, else 0.
int32_t onSampleWindow(RowSample& sample, const SampleEditContext& context, SampleEditButtons& buttons);

// Local 535, the load point: loads the path stored in values 23 onwards ("xINSTDIRx"
// expanded), unloads for "xUNLOADx" or an empty path, marks a missing file as not found,
// and keeps a sample whose path is already loaded (applying the stored loop markers, and
// reloading when the stored channel differs from the one kept). Always 13.
int32_t onSampleLoadPoint(RowSample& sample, const SampleEditContext& context);

// Runs a load point left over by the audio thread (loadPointDeferred), on the audio thread at
// the start of its next block; kSampleNoChange when there was none.
int32_t retryLoadPoint(RowSample& sample, const SampleEditContext& context);

// Writes the sample's path into values 23 onwards and clears not found. Caller holds the mutex.
void storePath(RowSample& sample, Relaxed<float>* values);

// Unload: no loop, loop end 0, not loaded, path "xUNLOADx" (stored). Caller holds the mutex.
void unloadRowSample(RowSample& sample, Relaxed<float>* values);

}  // namespace velmora
