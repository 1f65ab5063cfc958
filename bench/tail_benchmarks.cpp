// Release tails: nine voices after their note-off, while row 0's resonant filter rings down to
// nothing and the other rows play on, against the same patch held. With numbers below the
// normal range flushed, the tail costs no more than the held note; the plain loop with
// flushing switched off shows what the flush is worth.
#include <optional>

#include "bench/generic_renderer.h"
#include "bench/patches.h"
#include "bench/realtime.h"

namespace velmora::bench {

namespace {

constexpr int kTailVoices = 9;
constexpr double kHoldSeconds = 1.0;

void startTail(BenchSynth& s, const std::vector<int>& notes) {
    for (int note : notes) s.noteOn(note);
    s.renderSeconds(kHoldSeconds);
    for (int note : notes) s.noteOff(note);
    s.deliverEvents();
}

void tailHeld(benchmark::State& state) {
    BenchSynth s;
    loadTailPatch(s);
    holdAndRender(state, s, kTailVoices);
}

// Times the blocks from the note-off until the last voice has ended, over and over.
void tailRelease(benchmark::State& state) {
    BenchSynth s;
    loadTailPatch(s);
    const std::vector<int> notes = heldNotes(kTailVoices);
    startTail(s, notes);
    int64_t frames = 0;
    for (auto _ : state) {
        if (s.voices().count == 0) {
            state.PauseTiming();
            startTail(s, notes);
            state.ResumeTiming();
        }
        s.renderBlock();
        benchmark::DoNotOptimize(s.left());
        frames += kBlock;
    }
    reportRealtime(state, frames, kTailVoices);
}

void tailReleaseGeneric(benchmark::State& state, bool flush) {
    BenchSynth s;
    loadTailPatch(s);
    startTail(s, heldNotes(kTailVoices));
    GenericRenderer start(s.synth());
    start.takeVoices();
    start.setFlushDenormals(flush);
    std::optional<GenericRenderer> generic;
    generic.emplace(start);
    std::vector<float> left(kBlock), right(kBlock);
    int64_t frames = 0;
    for (auto _ : state) {
        if (generic->voiceCount() == 0) {
            state.PauseTiming();
            generic.emplace(start);
            state.ResumeTiming();
        }
        generic->render(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        frames += kBlock;
    }
    reportRealtime(state, frames, kTailVoices);
}

}  // namespace

void registerTailBenchmarks() {
    benchmark::RegisterBenchmark(voicesName("tail/held", kTailVoices).c_str(), tailHeld);
    benchmark::RegisterBenchmark(voicesName("tail/release", kTailVoices).c_str(), tailRelease);
    benchmark::RegisterBenchmark(voicesName("tail/release_generic", kTailVoices).c_str(),
                                 [](benchmark::State& state) { tailReleaseGeneric(state, true); });
    benchmark::RegisterBenchmark(voicesName("tail/release_generic_unflushed", kTailVoices).c_str(),
                                 [](benchmark::State& state) { tailReleaseGeneric(state, false); });
}

}  // namespace velmora::bench
