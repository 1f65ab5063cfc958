// Renders while other threads load, unload and re-loop one row's sample and preview files,
// as a host's program changes and the editor's dialog do at the same time. Built with
// ThreadSanitizer and with AddressSanitizer: a data race, a read of freed or torn sample
// state, or a wrong view fails the run.
//
// Usage: samples_stress [seconds]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/fake_services.h"
#include "samples/row_sample.h"
#include "samples/sample_locals.h"
#include "samples/sample_path.h"
#include "samples/sample_preview.h"
#include "tests/samples/sample_file_builder.h"

using namespace velmora;
using namespace velmora::fixtures;

namespace {

constexpr int kFiles = 4;

// File k: frames(k) frames; every left sample is k + 1, every right sample -(k + 1).
uint32_t frames(int k) { return 700 + 331 * uint32_t(k); }

std::atomic<bool> stop{false};
std::atomic<long> faults{0};
std::atomic<long> blocks{0};

void fault(const char* what, long a, long b) {
    if (faults.fetch_add(1) < 10) fprintf(stderr, "fault: %s (%ld, %ld)\n", what, a, b);
}

// Checks that a view is one file's sample, whole, with a loop inside it.
void checkView(const PlayableSample& s) {
    if (s.loop.end > s.frameCount) fault("loop end past the frame count", long(s.loop.end), s.frameCount);
    if (s.loop.flag && !(s.loop.start >= 0 && s.loop.start < s.loop.end)) fault("bad loop", long(s.loop.start), long(s.loop.end));
    if (s.data == nullptr) {
        if (s.frameCount != 0) fault("frames without data", s.frameCount, 0);
        return;
    }
    const int32_t first = s.frame(0);
    const int k = (first < 0 ? -first : first) - 1;
    if (k < 0 || k >= kFiles || s.frameCount != frames(k)) {
        fault("frame count of another file", k, s.frameCount);
        return;
    }
    for (uint32_t i = 0; i < s.frameCount; ++i)
        if (s.frame(i) != first) {
            fault("torn data", i, s.frame(i));
            return;
        }
    if (s.frame(s.frameCount) != 0) fault("no zero partner frame", s.frameCount, s.frame(s.frameCount));
}

void audioThread(RowSample& sample, SamplePreview& preview) {
    float left[256], right[256];
    while (!stop.load()) {
        checkView(*sample.playback.beginBlock());
        sample.playback.endBlock();
        for (int i = 0; i < 256; ++i) left[i] = right[i] = 0.0f;
        preview.mix(left, right, 256);
        blocks.fetch_add(1);
    }
}

// A host changing programs: stored paths, channels and markers, and unloads.
void programThread(RowSample& sample, FakeServices& services, const std::vector<std::string>& paths) {
    Relaxed<float> values[540] = {};
    SampleEditContext context;
    context.values = values;
    context.signalType = samplelocal::kSignalTypeSample;
    context.services = &services;
    std::mt19937 random(1);
    while (!stop.load()) {
        const unsigned pick = random() % (kFiles + 1);
        values[samplelocal::kChannel] = float(int(random() % 3) - 1);
        values[samplelocal::kLoopStart] = float(60 + random() % 200);
        values[samplelocal::kLoopEnd] = float(60 + random() % 200);
        writeStoredPath(values, pick == kFiles ? kUnloadedPath : paths[pick].c_str());
        onSampleLoadPoint(sample, context);
    }
}

// A host automating the load point from its audio thread, which never waits for the row's
// lock: mostly the same path again, now and then another, and the load points it had to
// leave for later run before its next block.
void automationThread(RowSample& sample, FakeServices& services, const std::vector<std::string>& paths) {
    Relaxed<float> values[540] = {};
    SampleEditContext context;
    context.values = values;
    context.signalType = samplelocal::kSignalTypeSample;
    context.services = &services;
    context.mayWait = false;
    std::mt19937 random(3);
    writeStoredPath(values, paths[0].c_str());
    while (!stop.load()) {
        retryLoadPoint(sample, context);
        if (random() % 16 == 0) writeStoredPath(values, paths[random() % kFiles].c_str());
        onSampleLoadPoint(sample, context);
    }
}

// The editor: the load button with its dialog (whose selections load the preview), the
// stereo question, loop markers and unloads.
void editorThread(RowSample& sample, SamplePreview& preview, FakeServices& services,
                  const std::vector<std::string>& paths) {
    Relaxed<float> values[540] = {};
    SampleEditContext context;
    context.values = values;
    context.signalType = samplelocal::kSignalTypeSample;
    context.services = &services;
    context.preview = &preview;
    std::mt19937 random(2);
    while (!stop.load()) {
        SampleEditButtons buttons;
        const unsigned action = random() % 4;
        if (action == 0) {
            std::vector<std::string> selections;
            for (int i = 0; i < 6; ++i) selections.push_back(paths[random() % kFiles]);
            services.queueSampleDialog(selections, paths[random() % kFiles].c_str());
            services.queueMessageAnswer(random() % 2 ? MessageAnswer::Yes : MessageAnswer::No);
            buttons.primary = true;
            values[samplelocal::kLoad] = 1;
            onSampleLoadButton(sample, context, buttons);
        } else if (action == 1) {
            buttons.secondary = true;
            values[samplelocal::kLoad] = 1;
            onSampleLoadButton(sample, context, buttons);
        } else {
            values[samplelocal::kSigWin] = float(60 + random() % 200);
            (random() % 2 ? buttons.primary : buttons.secondary) = true;
            onSampleWindow(sample, context, buttons);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 2.0;
    TempFolder folder;
    std::vector<std::string> paths;
    for (int k = 0; k < kFiles; ++k) {
        std::vector<int32_t> values;
        const int channels = k % 2 ? 2 : 1;
        for (uint32_t i = 0; i < frames(k); ++i) {
            values.push_back(k + 1);
            if (channels == 2) values.push_back(-(k + 1));
        }
        paths.push_back(folder.write("f" + std::to_string(k) + ".wav",
                                     waveFile(uint16_t(channels), 44100, 16, waveSamples(16, values))));
    }

    FakeServices services;
    {
        RowSample sample;
        SamplePreview preview;
        std::thread audio(audioThread, std::ref(sample), std::ref(preview));
        std::thread program(programThread, std::ref(sample), std::ref(services), std::cref(paths));
        std::thread editor(editorThread, std::ref(sample), std::ref(preview), std::ref(services), std::cref(paths));
        std::thread automation(automationThread, std::ref(sample), std::ref(services), std::cref(paths));
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop.store(true);
        program.join();
        editor.join();
        automation.join();
        audio.join();
    }
    const auto dialogs = services.shownSampleDialogs().size();
    printf("%ld blocks, %zu dialogs, %ld faults\n", blocks.load(), dialogs, faults.load());
    if (blocks.load() == 0 || dialogs == 0) return 2;
    return faults.load() == 0 ? 0 : 1;
}
