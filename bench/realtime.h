// What every benchmark reports, and the names the goal summary looks them up by.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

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

void registerEngineBenchmarks();
void registerGenericBenchmarks();
void registerTailBenchmarks();

}  // namespace velmora::bench
