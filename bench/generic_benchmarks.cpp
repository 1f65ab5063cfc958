// The full patch through the plain per-sample loop: the yardstick the engine's specialised
// loops are measured against.
#include "bench/generic_renderer.h"
#include "bench/patches.h"
#include "bench/realtime.h"

namespace velmora::bench {

namespace {

// The engine itself plays the warm-up; the plain loop then carries on from the voices as they
// stand, and only its rendering is timed.
void fullPatchGeneric(benchmark::State& state, int voices, bool swing) {
    BenchSynth s;
    loadFullPatch(s, swing);
    const std::vector<int> notes = heldNotes(voices);
    for (int note : notes) s.noteOn(note);
    s.renderSeconds(kWarmUpSeconds);
    GenericRenderer generic(s.synth());
    // Must follow renderSeconds: before it the notes are still queued and the voice list is empty
    // of them.
    generic.takeVoices();
    std::vector<float> left(kBlock), right(kBlock);
    int64_t frames = 0;
    for (auto _ : state) {
        generic.render(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        frames += kBlock;
    }
    // A voice that ended would make the later blocks cheaper, so the run is marked as an error
    // when the count no longer matches.
    if (generic.voiceCount() != int(notes.size())) state.SkipWithError("held voices ended");
    reportRealtime(state, frames, generic.voiceCount());
}

}  // namespace

void registerGenericBenchmarks() {
    for (bool swing : {true, false})
        for (int voices : {1, 9})
            benchmark::RegisterBenchmark(voicesName(swing ? "full/generic" : "full_steady/generic", voices).c_str(),
                                         [voices, swing](benchmark::State& state) {
                                             fullPatchGeneric(state, voices, swing);
                                         });
}

}  // namespace velmora::bench
