// libFuzzer target: every input is read as a WAV file and as an AIFF file through the
// loader (header step, checks, data step), and a sample that loads is then used the way the
// instrument uses it: channel reduction, column peaks, the info text, publication with a
// loop, and a read of every frame and of the zero partner frame.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "samples/loop_markers.h"
#include "samples/sample_channels.h"
#include "samples/sample_info.h"
#include "samples/sample_loader.h"
#include "samples/sample_peaks.h"
#include "samples/sample_playback.h"
#include "samples/sample_preview.h"
#include "samples/signal_view.h"

using namespace velmora;

namespace {

// A folder of this process for the input files: in memory where the system has it.
const std::string& workFolder() {
    static const std::string folder = [] {
        std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/velmora-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) abort();
        return pattern;
    }();
    return folder;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = size == 0 || fwrite(data, 1, size, file) == size;
    fclose(file);
    return ok;
}

volatile int64_t sink;

void useSample(SampleSlot& slot, uint8_t choice) {
    if (slot.channels == 2) reduceToChannel(slot, choice & 1);
    int32_t peaks[kSignalViewWidth];
    buildPeaks(slot, kSignalViewWidth, kSignalViewScale, peaks);
    char info[64];
    sampleInfoText(slot, info, sizeof info, choice % 3 - 1);

    SamplePlayback playback;
    const double markerStart = kSignalViewX + (choice >> 2);
    if (!playback.publish(slot, loopFromMarkers(slot.frameCount, markerStart, markerStart + 40))) return;
    const PlayableSample* s = playback.beginBlock();
    int64_t total = 0;
    for (uint32_t i = 0; i <= s->frameCount; ++i) total += s->frame(i);
    if (s->loop.end > s->frameCount) abort();
    float left[64] = {}, right[64] = {};
    double position = 0.0;
    mixPreview(left, right, 64, *s, 0.7, position);
    playback.endBlock();
    sink = total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* name : {"/input.wav", "/input.aif"}) {
        const std::string path = workFolder() + name;
        if (!writeFile(path, data, size)) abort();
        SampleSlot slot;
        if (loadSample(slot, path.c_str())) {
            if (slot.data == nullptr || slot.frameCount == 0) abort();  // a success holds at least one frame
            useSample(slot, size > 0 ? data[size - 1] : 0);
        } else if (slot.errorText[0] == '\0') {
            abort();  // every refusal names its reason
        }
        unlink(path.c_str());
    }
    return 0;
}
