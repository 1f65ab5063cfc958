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

// The row's mutex, taken at once or (where the caller may not wait) only tried. Every change
// made under it is copied to the settled state as it is given up.
class RowLock {
public:
    RowLock(RowSample& sample, bool mayWait) : sample_(sample) {
        if (mayWait) {
            sample.mutex.lock();
            owns_ = true;
        } else {
            owns_ = sample.mutex.try_lock();
        }
    }
    ~RowLock() { unlock(); }
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

    bool owns() const { return owns_; }
    void unlock() {
        if (!owns_) return;
        SettledFields fields;
        fields.path = sample_.path;
        fields.loaded = sample_.loaded;
        fields.loading = sample_.loading;
        fields.keptChannel = sample_.keptChannel;
        fields.frameCount = sample_.slot.frameCount;
        fields.loop = LoopPoints{sample_.loopFlag, sample_.loopStart, sample_.loopEnd};
        sample_.settled.copy(fields);
        sample_.mutex.unlock();
        owns_ = false;
    }

private:
    RowSample& sample_;
    bool owns_ = false;
};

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

// Publishes a loop unless it is the one playing. Caller holds the mutex.
void applyLoop(RowSample& sample, const LoopPoints& loop) {
    if (loop.flag == sample.loopFlag && loop.start == sample.loopStart && loop.end == sample.loopEnd) return;
    sample.playback.publishLoop(loop);  // out of memory: the previous loop stays, as the fields show
    takeLoop(sample);
}

// Starts a load: from now on a load started earlier may no longer publish. Caller holds the
// mutex; the number identifies the load when it comes to publish.
uint64_t startLoad(RowSample& sample, const char* path, int channel) {
    copyPath(sample.loadingPath, path);
    sample.loadingChannel = channel;
    sample.loading = true;
    return ++sample.loadNumber;
}

// A change decided under the mutex that leaves the row as it is or replaces its sample at
// once: a load still reading gives up when it comes to publish.
void cancelLoads(RowSample& sample) {
    if (!sample.loading) return;
    ++sample.loadNumber;
    sample.loading = false;
    sample.loadingPath[0] = '\0';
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

// Reads path into staging without the mutex.
bool readInto(SampleSlot& staging, const char* path, const SampleEditContext& context) {
    if (context.services != nullptr) context.services->sampleReadStarting(path);
    if (loadSample(staging, path)) {
        if (staging.data != nullptr && staging.frameCount > 0) return true;
        setSampleError(staging, kTextNoWholeFrame);  // the loader refuses this already
    }
    return false;
}

// The load point; retry: a deferred one, which no load under way stands in for.
int32_t runLoadPoint(RowSample& sample, const SampleEditContext& context, bool retry) {
    Relaxed<float>* values = context.values;
    char stored[kSamplePathSize];
    readStoredPath(values, stored);
    const int channel = storedChannel(values);
    if (!retry && sample.settled.unchangedBy(stored, channel, values[kLoopStart], values[kLoopEnd]))
        return kSampleRepaintView;

    RowLock lock(sample, context.mayWait);
    if (!lock.owns()) {
        sample.loadPointDeferred = true;
        return kSampleRepaintView;
    }
    if (strcmp(stored, sample.path) == 0) {
        cancelLoads(sample);
        if (!sample.loaded) return kSampleRepaintView;
        // The same file: keep it, with this program's markers, unless the program wants
        // the other channel of a two-channel file.
        if (sample.keptChannel < 0 || channel == sample.keptChannel) {
            applyLoop(sample, loopFromMarkers(sample.slot.frameCount, values[kLoopStart], values[kLoopEnd]));
            return kSampleRepaintView;
        }
    } else if (stored[0] == '\0' || strcmp(stored, kUnloadedPath) == 0) {
        cancelLoads(sample);
        if (sample.path[0] != '\0') unloadRowSample(sample, values);
        copyPath(sample.path, stored);
        return kSampleRepaintView;
    }

    const char separator = context.services != nullptr ? context.services->pathSeparator() : '/';
    char full[kSamplePathSize];
    if (!expandStoredPath(stored, context.installationFolder, separator, full)) {
        cancelLoads(sample);
        copyPath(sample.path, stored);
        sample.notFound = true;  // no box: the view says so, and the previous sample keeps playing
        return kSampleRepaintView;
    }
    // A load of this file and channel already under way brings what the program asks.
    if (!retry && sample.loading && strcmp(full, sample.loadingPath) == 0 && channel == sample.loadingChannel)
        return kSampleRepaintView;
    const uint64_t number = startLoad(sample, full, channel);
    // Buffers the audio thread no longer reads go first, so that an old sample and its
    // replacement are not both held longer than needed. Every use of the playback's own lock
    // comes under the row's, so the audio thread, which only tries the row's, never waits for it.
    sample.playback.reclaim();
    lock.unlock();

    SampleSlot staging;
    const bool found = canOpenSampleFile(full);
    const bool read = found && readInto(staging, full, context);
    const int kept = read && staging.channels == 2 ? channel : -1;
    if (kept >= 0) reduceToChannel(staging, kept);

    RowLock publish(sample, context.mayWait);
    if (!publish.owns()) {
        sample.loadPointDeferred = true;  // read again at the next block
        return kSampleRepaintView;
    }
    if (sample.loadNumber != number) return kSampleRepaintView;  // a later change decided the row
    sample.loading = false;
    sample.loadingPath[0] = '\0';
    copyPath(sample.path, full);
    if (!found) {
        sample.notFound = true;  // no box: the view says so, and the previous sample keeps playing
        return kSampleRepaintView;
    }
    const char* error = kOutOfMemory;
    if (read) {
        if (commitLoad(sample, staging, kept, values)) {
            storePath(sample, values);  // the expanded path: the program holds the real folder from now on
            return kSampleRepaintView;
        }
    } else {
        error = staging.errorText;
    }
    setSampleError(sample.slot, error);
    publish.unlock();
    showLoadError(context, error);
    return kSampleRepaintView;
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

// The user's own load on the editor's thread: it waits for the mutex, and it publishes over
// any load point still reading.
int32_t onSampleLoadButton(RowSample& sample, const SampleEditContext& context, SampleEditButtons& buttons) {
    Relaxed<float>* values = context.values;
    if (values[kLoad] == 0.0f) return kSampleNoChange;
    if (buttons.secondary) {
        RowLock lock(sample, true);
        cancelLoads(sample);
        unloadRowSample(sample, values);
        return kSampleRepaintView;
    }
    if (!buttons.primary) return kSampleNoChange;

    // The dialog works on a copy: the row's path and values change only once a file has loaded.
    char path[kSamplePathSize];
    {
        RowLock lock(sample, true);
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

    {
        RowLock lock(sample, true);
        sample.playback.reclaim();
    }
    SampleSlot staging;
    if (!readInto(staging, path, context)) {
        {
            RowLock lock(sample, true);
            setSampleError(sample.slot, staging.errorText);
        }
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
        RowLock lock(sample, true);
        cancelLoads(sample);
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
    // Only the editor's own click places a marker; any other write changes nothing.
    if (!buttons.primary && !buttons.secondary) return kSampleNoChange;
    Relaxed<float>* values = context.values;
    RowLock lock(sample, context.mayWait);
    if (!lock.owns() || context.signalType != kSignalTypeSample || !sample.loaded) return kSampleNoChange;
    int x = truncateValue(values[kSigWin]);
    if (x < kSignalViewX) x = kSignalViewX;
    if (x > kSignalViewX + kSignalViewWidth - 1) x = kSignalViewX + kSignalViewWidth - 1;
    if (buttons.secondary) {
        buttons.secondary = false;
        if (values[kLoopEnd] == float(x)) return kSampleNoChange;
        values[kLoopEnd] = float(x);
    } else {
        buttons.primary = false;
        if (values[kLoopStart] == float(x)) return kSampleNoChange;
        values[kLoopStart] = float(x);
    }
    applyLoop(sample, loopFromMarkers(sample.slot.frameCount, values[kLoopStart], values[kLoopEnd]));
    return kSampleRepaintView;
}

int32_t onSampleLoadPoint(RowSample& sample, const SampleEditContext& context) {
    return runLoadPoint(sample, context, false);
}

int32_t retryLoadPoint(RowSample& sample, const SampleEditContext& context) {
    if (!sample.loadPointDeferred) return kSampleNoChange;
    sample.loadPointDeferred = false;
    return runLoadPoint(sample, context, true);
}

}  // namespace velmora
