// What every benchmark reports, and the names the goal summary looks them up by.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_synth.h"

namespace velmora::bench {

// Seconds of audio per second of CPU: frames rendered over the timed CPU time.
inline void reportRealtime(benchmark::State& state, int64_t frames, int voices) {
    state.counters["realtime_x"] = benchmark::Counter(double(frames) / kSampleRate, benchmark::Counter::kIsRate);
    state.counters["voices"] = voices;
}

inline std::string voicesName(const std::string& base, int voices) {
    return base + "/voices:" + std::to_string(voices);
}

// Seconds every held-note benchmark renders before timing, so all envelopes reach sustain.
constexpr double kWarmUpSeconds = 1.0;

// Holds the chord, lets the envelopes settle, then times one block per iteration. A voice that
// ends is played again, so the count stays as asked.
inline void holdAndRender(benchmark::State& state, BenchSynth& s, int voices) {
    const std::vector<int> notes = heldNotes(voices);
    for (int note : notes) s.noteOn(note);
    s.renderSeconds(kWarmUpSeconds);
    int64_t frames = 0;
    for (auto _ : state) {
        s.renderBlock();
        benchmark::DoNotOptimize(s.left());
        frames += kBlock;
        if (s.voices().count < int(notes.size())) s.retrigger(notes);
    }
    reportRealtime(state, frames, s.voices().count);
}

void registerEngineBenchmarks();
void registerGenericBenchmarks();
void registerTailBenchmarks();

}  // namespace velmora::bench
