#include "samples/row_sample.h"

#include <cstdio>
#include <cstring>

#include "platform/services.h"
#include "samples/loop_markers.h"
#include "samples/sample_channels.h"
#include "samples/sample_file.h"
#include "samples/sample_loader.h"
#include "samples/sample_locals.h"
#include "samples/sample_path.h"
#include "samples/sample_peaks.h"
#include "samples/sample_preview.h"
#include "samples/sample_texts.h"

namespace velmora {

namespace {

using namespace samplelocal;
using Lock = std::lock_guard<std::mutex>;

constexpr char kLoadErrorCaption[] = "Velmora sample load error";
constexpr char kStereoQuestion[] = "Stereo sample! Use left channel? (NO = right)";
constexpr char kStereoCaption[] = "Velmora";
constexpr char kOutOfMemory[] = "Couldn't allocate memory for sample";

void copyPath(char* to, const char* from) {
    const size_t length = strnlen(from, kSamplePathSize - 1);
    memmove(to, from, length);
    to[length] = '\0';
}

void showLoadError(const SampleEditContext& context, const char* text) {
    if (!context.onEditorThread) {
        if (context.deferMessage) context.deferMessage(context.deferUser, text, kLoadErrorCaption);
        return;
    }
    if (context.services == nullptr) return;
    context.services->messageBox(context.ownerWindow, text, kLoadErrorCaption, MessageButtons::Ok, MessageIcon::None);
}

// The channel a two-channel file keeps for the stored choice (value 20): right for 1, left
// for everything else (a program stored with a one-channel file of the same name holds -1).
int storedChannel(const Relaxed<float>* values) { return truncateValue(values[kChannel]) == 1 ? 1 : 0; }

// Sets the loop from the published view, which holds the loop as checked against the data.
void takeLoop(RowSample& sample) {
    const LoopPoints loop = sample.playback.current().loop;
    sample.loopFlag = loop.flag;
    sample.loopStart = loop.start;
    sample.loopEnd = loop.end;
}

void applyLoop(RowSample& sample, const LoopPoints& loop) {
    sample.playback.publishLoop(loop);  // out of memory: the previous loop stays, as the fields show
    takeLoop(sample);
}

// Makes a loaded (and reduced) staging slot the row's sample, with the loop from the
// markers in values 21 and 22. Caller holds the mutex. False when memory runs out.
bool commitLoad(RowSample& sample, SampleSlot& staging, int keptChannel, const Relaxed<float>* values) {
    int32_t peaks[kSignalViewWidth];
    buildPeaks(staging, kSignalViewWidth, kSignalViewScale, peaks);
    const LoopPoints loop = loopFromMarkers(staging.frameCount, values[kLoopStart], values[kLoopEnd]);
    if (!sample.playback.publish(staging, loop)) return false;

    SampleSlot& slot = sample.slot;
    slot.frameCount = staging.frameCount;
    slot.bitsPerSample = staging.bitsPerSample;
    slot.channels = staging.channels;
    slot.bytesPerSample = staging.bytesPerSample;
    slot.gain = staging.gain;
    slot.sampleRate = staging.sampleRate;
    slot.format = staging.format;
    slot.dataSize = staging.dataSize;
    takeLoop(sample);
    memcpy(sample.columnPeaks, peaks, sizeof peaks);
    sample.keptChannel = keptChannel;
    sample.loaded = true;
    return true;
}

// Reads path into staging; the text of a failure also becomes the row slot's error text.
// Caller holds the mutex.
bool readInto(RowSample& sample, SampleSlot& staging, const char* path) {
    sample.playback.reclaim();
    if (loadSample(staging, path)) {
        if (staging.data != nullptr && staging.frameCount > 0) return true;
        setSampleError(staging, kTextNoWholeFrame);  // the loader refuses this already
    }
    setSampleError(sample.slot, staging.errorText);
    return false;
}

}  // namespace

void storePath(RowSample& sample, Relaxed<float>* values) {
    writeStoredPath(values, sample.path);
    sample.notFound = false;
}

void unloadRowSample(RowSample& sample, Relaxed<float>* values) {
    applyLoop(sample, LoopPoints{});
    sample.loaded = false;
    copyPath(sample.path, kUnloadedPath);
    storePath(sample, values);
}

int32_t onSampleLoadButton(RowSample& sample, const SampleEditContext& context, SampleEditButtons& buttons) {
    Relaxed<float>* values = context.values;
    if (values[kLoad] == 0.0f) return kSampleNoChange;
    if (buttons.secondary) {
        Lock lock(sample.mutex);
        unloadRowSample(sample, values);
        return kSampleRepaintView;
    }
    if (!buttons.primary) return kSampleNoChange;

    // The dialog works on a copy: the row's path and values change only once a file has loaded.
    char path[kSamplePathSize];
    {
        Lock lock(sample.mutex);
        copyPath(path, sample.path);
    }
    if (strcmp(path, kUnloadedPath) == 0) path[0] = '\0';  // the dialog starts without a name
    char title[96];
    snprintf(title, sizeof title, "Sample for velmora row %d (new selection previews sample)", context.row);
    const bool chosen = context.services != nullptr &&
                        context.services->openSampleDialog(context.ownerWindow, title, path, sizeof path, context.preview);
    if (context.preview != nullptr) context.preview->stop();
    if (!chosen) return kSampleNoChange;
    path[kSamplePathSize - 1] = '\0';

    SampleSlot staging;
    bool read;
    {
        Lock lock(sample.mutex);
        read = readInto(sample, staging, path);
    }
    if (!read) {
        showLoadError(context, staging.errorText);
        return kSampleNoChange;
    }

    int kept = -1;
    if (staging.channels == 2) {
        const MessageAnswer answer = context.services->messageBox(context.ownerWindow, kStereoQuestion, kStereoCaption,
                                                                  MessageButtons::YesNo, MessageIcon::Question);
        kept = answer == MessageAnswer::No ? 1 : 0;
        reduceToChannel(staging, kept);
    }

    // A new file starts without loop markers; the stored channel is -1 for a one-channel file.
    const float before[3] = {values[kLoopStart], values[kLoopEnd], values[kChannel]};
    values[kLoopStart] = 0.0f;
    values[kLoopEnd] = 0.0f;
    values[kChannel] = float(kept);
    bool committed;
    {
        Lock lock(sample.mutex);
        committed = commitLoad(sample, staging, kept, values);
        if (committed) {
            copyPath(sample.path, path);
            storePath(sample, values);
        } else {
            setSampleError(sample.slot, kOutOfMemory);
        }
    }
    if (!committed) {
        values[kLoopStart] = before[0];
        values[kLoopEnd] = before[1];
        values[kChannel] = before[2];
        showLoadError(context, kOutOfMemory);
        return kSampleNoChange;
    }
    values[kSigWin] = 0.0f;
    return kSampleRepaintView;
}

int32_t onSampleWindow(RowSample& sample, const SampleEditContext& context, SampleEditButtons& buttons) {
    Relaxed<float>* values = context.values;
    Lock lock(sample.mutex);
    if (context.signalType != kSignalTypeSample || !sample.loaded) return kSampleNoChange;
    int x = truncateValue(values[kSigWin]);
    if (x < kSignalViewX) x = kSignalViewX;
    if (x > kSignalViewX + kSignalViewWidth - 1) x = kSignalViewX + kSignalViewWidth - 1;
    if (buttons.secondary) {
        buttons.secondary = false;
        if (values[kLoopEnd] == float(x)) return kSampleNoChange;
        values[kLoopEnd] = float(x);
    } else if (buttons.primary) {
        buttons.primary = false;
        if (values[kLoopStart] == float(x)) return kSampleNoChange;
        values[kLoopStart] = float(x);
    } else {
        return kSampleNoChange;
    }
    applyLoop(sample, loopFromMarkers(sample.slot.frameCount, values[kLoopStart], values[kLoopEnd]));
    return kSampleRepaintView;
}

int32_t onSampleLoadPoint(RowSample& sample, const SampleEditContext& context) {
    Relaxed<float>* values = context.values;
    char stored[kSamplePathSize];
    readStoredPath(values, stored);

    SampleSlot staging;
    bool read;
    {
        Lock lock(sample.mutex);
        if (strcmp(stored, sample.path) == 0) {
            if (!sample.loaded) return kSampleRepaintView;
            // The same file: keep it, with this program's markers, unless the program wants
            // the other channel of a two-channel file.
            if (sample.keptChannel < 0 || storedChannel(values) == sample.keptChannel) {
                applyLoop(sample, loopFromMarkers(sample.slot.frameCount, values[kLoopStart], values[kLoopEnd]));
                return kSampleRepaintView;
            }
        } else if (stored[0] == '\0' || strcmp(stored, kUnloadedPath) == 0) {
            if (sample.path[0] != '\0') unloadRowSample(sample, values);
            copyPath(sample.path, stored);
            return kSampleRepaintView;
        }

        const char separator = context.services != nullptr ? context.services->pathSeparator() : '/';
        char full[kSamplePathSize];
        const bool fits = expandStoredPath(stored, context.installationFolder, separator, full);
        copyPath(sample.path, fits ? full : stored);
        if (!fits || !canOpenSampleFile(full)) {
            sample.notFound = true;  // no box: the view says so, and the previous sample keeps playing
            return kSampleRepaintView;
        }
        read = readInto(sample, staging, full);
        if (read) {
            int kept = -1;
            if (staging.channels == 2) {
                kept = storedChannel(values);
                reduceToChannel(staging, kept);
            }
            if (commitLoad(sample, staging, kept, values)) {
                storePath(sample, values);  // the expanded path: the program holds the real folder from now on
                return kSampleRepaintView;
            }
            setSampleError(sample.slot, kOutOfMemory);
        }
    }
    showLoadError(context, read ? kOutOfMemory : staging.errorText);
    return kSampleRepaintView;
}

}  // namespace velmora
