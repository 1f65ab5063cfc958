// The preview of the file dialog: while the user moves through the dialog's files, each
// selected file is read into the preview's own slot and played once from the start at its
// own speed, at a tenth of its level, into both outputs.
//
// Wiring: the plug-in object owns one SamplePreview. The engine calls setHostSampleRate()
// when the host's rate changes and mix() at the end of every block, after all voices (also
// when none sounds). The load button passes the preview to the file dialog as its hook and
// calls stop() when the dialog closes. Destruction frees the preview's sample: the audio
// thread must no longer call mix().
//
// Threads: selections arrive on the editor's thread and are serialised by a mutex; the new
// sample reaches the audio thread whole through a SamplePlayback; mix() never blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/services.h"
#include "samples/playable_sample.h"
#include "samples/sample_playback.h"
#include "samples/sample_slot.h"

namespace velmora {

// Adds the preview of sample to left and right (frames each) from position on, and moves
// position: with L the frame count, nothing when position >= L - 1; otherwise per frame j a
// negative position wraps by L - 1, and below L - 1 the output is the linear interpolation
// between frames i = floor(position) and i + 1, times the gain, times 0.1f (the float
// nearest 0.1), and position += increment; at L - 1 or beyond, the frame adds nothing and
// the position stays. Never reads beyond frame L - 1.
void mixPreview(float* left, float* right, int32_t frames, const PlayableSample& sample, double increment,
                double& position);

class SamplePreview final : public SampleDialogHook {
public:
    SamplePreview() = default;
    SamplePreview(const SamplePreview&) = delete;
    SamplePreview& operator=(const SamplePreview&) = delete;

    // Any thread. Rates that are not positive and finite are ignored (the default is 44100).
    void setHostSampleRate(double rate);

    // The dialog's selection changed (editor thread). A path of 1 to 511 characters that
    // differs from the last one previewed (also in an earlier dialog) switches the preview
    // off, is read into the preview slot (a two-channel file keeps its left channel) and,
    // when that succeeds, starts playing from frame 0 at file rate / host rate frames per
    // output frame. Failures are silent and leave the preview off. True when the path was
    // taken (1 to 511 characters), false otherwise.
    bool onSelectionChanged(const char* path) override;

    // Switches the preview off (the dialog closed).
    void stop();
    bool isOn() const { return on_.load(); }

    // Audio thread, end of every block.
    void mix(float* left, float* right, int32_t frames);

private:
    std::mutex mutex_;  // serialises selections
    SamplePlayback playback_;
    std::atomic<bool> on_{false};
    std::atomic<double> hostRate_{44100.0};
    char lastPath_[kSamplePathSize] = {};

    // Audio thread only: the position and the publication it belongs to.
    double position_ = 0.0;
    uint64_t positionSerial_ = 0;
};

}  // namespace velmora
