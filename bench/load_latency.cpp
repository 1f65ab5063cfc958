// How long the audio thread's blocks take while another thread loads a large sample through
// a row's load point: the audio thread automates every row's signal view and load point with
// the values they hold, then renders a block of 256 frames, nine notes held, as long as the
// load runs. Prints the load's time and the blocks' median and longest times.
//
//   velmora_load_latency [MEGABYTES]   (default 384: a 16-bit mono WAV file in TMPDIR)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench/bench_synth.h"
#include "core/params/catalogue/row_catalogue.h"
#include "samples/sample_path.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace velmora;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void put32(FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    fwrite(b, 1, 4, f);
}
void put16(FILE* f, uint32_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    fwrite(b, 1, 2, f);
}

// A 16-bit mono WAV file of dataBytes bytes of a quiet ramp.
bool writeWave(const std::string& path, uint32_t dataBytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, 44100);
    put32(f, 88200);
    put16(f, 2);
    put16(f, 16);
    fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    std::vector<uint8_t> chunk(1 << 20);
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = uint8_t(i);
    for (uint32_t left = dataBytes; left > 0;) {
        const uint32_t n = std::min<uint32_t>(left, uint32_t(chunk.size()));
        fwrite(chunk.data(), 1, n, f);
        left -= n;
    }
    return fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const long megabytes = argc > 1 ? std::atol(argv[1]) : 384;
    if (megabytes < 1 || megabytes > 4000) {
        std::fprintf(stderr, "usage: velmora_load_latency [MEGABYTES 1..4000]\n");
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora_load_latency_" +
                             std::to_string(getpid()) + ".wav";
    if (!writeWave(path, uint32_t(megabytes) << 20)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    bench::BenchSynth s;
    for (int note : bench::heldNotes(9)) s.noteOn(note);
    s.renderBlock();
    std::atomic<bool> started{false}, done{false};
    std::vector<double> blocks;
    blocks.reserve(1 << 22);
    std::thread audio([&] {
        s.renderBlock();  // from here on this is the audio thread
        started = true;
        while (!done) {
            const Clock::time_point start = Clock::now();
            for (int row = 0; row < kNumRows; ++row)
                for (int local : {rowlocal::kSigWin, rowlocal::kLoadPoint})
                    s.setRowParam(row, local, s.synth().getParameter(rowParamIndex(row, local)));
            s.renderBlock();
            if (blocks.size() < blocks.capacity()) blocks.push_back(millisecondsSince(start));
        }
    });
    while (!started) std::this_thread::yield();

    const Clock::time_point start = Clock::now();
    writeStoredPath(s.synth().signal(0).values, path.c_str());
    s.setRowParam(0, rowlocal::kLoadPoint, 1.0f);
    const double load = millisecondsSince(start);
    done = true;
    audio.join();
    std::remove(path.c_str());

    std::sort(blocks.begin(), blocks.end());
    const bool loaded = s.synth().signal(0).sample.loaded;
    std::printf("load of %ld MB: %.1f ms (%s)\n", megabytes, load, loaded ? "loaded" : "not loaded");
    if (!blocks.empty())
        std::printf("audio blocks meanwhile: %zu, median %.3f ms, longest %.3f ms\n", blocks.size(),
                    blocks[blocks.size() / 2], blocks.back());
    return loaded ? 0 : 1;
}
