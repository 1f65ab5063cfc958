/*
 * Plays the file selected in the dialog once, mixed quietly into the output. A selection is loaded
 * into a temporary slot and published through playback_, and only then is on_ set, so mix does not
 * start before the new view is in place. mix restarts its position whenever the view's serial
 * changes.
 */
#include "samples/sample_preview.h"

#include <cmath>
#include <cstring>

#include "samples/sample_channels.h"
#include "samples/sample_loader.h"

namespace velmora {

void mixPreview(float* left, float* right, int32_t frames, const PlayableSample& sample, double increment,
                double& position) {
    // With one frame, last would be 0 and the wrapping loop below would add 0 forever.
    if (sample.data == nullptr || sample.frameCount < 2 || left == nullptr || right == nullptr) return;
    const double last = double(sample.frameCount - 1);  // L - 1: the partner of frame i stays inside
    if (!(position < last)) return;
    for (int32_t j = 0; j < frames; ++j) {
        if (position < 0.0) {
            // With last = 99, position -250.5 becomes -52.5 here and 46.5 after one addition.
            if (position < -last) position = std::fmod(position, last);  // same place, fewer steps
            while (position < 0.0) position += last;
        }
        // Checked again after wrapping, because a tiny negative position plus last can round to
        // last itself.
        if (!(position < last)) continue;  // v = 0: nothing to add, the position stays
        const uint32_t i = uint32_t(position);
        const double f = position - double(i);
        const double v = ((1.0 - f) * sample.frame(i) + f * sample.frame(i + 1)) * sample.gain;
        position += increment;
        // Added in double precision, stored as the host's float.
        left[j] = float(left[j] + v * 0.1f);
        right[j] = float(right[j] + v * 0.1f);
    }
}

void SamplePreview::setHostSampleRate(double rate) {
    if (rate > 0.0 && std::isfinite(rate)) hostRate_.store(rate);
}

bool SamplePreview::onSelectionChanged(const char* path) {
    if (path == nullptr) return false;
    const size_t length = strnlen(path, kSamplePathSize);
    if (length == 0 || length >= kSamplePathSize) return false;

    std::lock_guard lock(mutex_);
    if (strcmp(path, lastPath_) == 0) return true;
    // Remembered before loading, so selecting a file that failed does not read it again.
    memcpy(lastPath_, path, length + 1);
    on_.store(false);
    playback_.reclaim();

    SampleSlot slot;
    if (!loadSample(slot, path) || slot.data == nullptr) return true;
    // Must come before the loop end is taken: until then frameCount counts the samples of both
    // channels.
    if (slot.channels == 2) reduceToChannel(slot, 0);
    LoopPoints whole;
    whole.end = slot.frameCount;
    // The ratio is fixed at publication: a 22050 Hz file on a 44100 Hz host advances 0.5 frames
    // per output frame.
    if (!playback_.publish(slot, whole, slot.sampleRate / hostRate_.load())) return true;
    on_.store(true);
    return true;
}

void SamplePreview::stop() { on_.store(false); }

void SamplePreview::mix(float* left, float* right, int32_t frames) {
    if (!on_.load()) return;
    const PlayableSample* sample = playback_.beginBlock();
    if (sample->serial != positionSerial_) {  // a new selection starts from its first frame
        positionSerial_ = sample->serial;
        position_ = 0.0;
    }
    mixPreview(left, right, frames, *sample, sample->previewIncrement, position_);
    playback_.endBlock();
}

}  // namespace velmora
