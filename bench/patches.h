// The patches the benchmarks play beside the factory programs.
#pragma once

#include "bench/bench_synth.h"

namespace velmora::bench {

// Everything on at once: three sounding rows (saw, pulse, saw), low pass and band pass filters,
// two envelope-driven modulation slots per row, row 0 chained into row 1 and row 2 ring
// modulating row 1. With `swing`, row 2's envelope swings in sustain, so the set-ups its
// slots drive (filter coefficients of rows 0 and 1, pitch and width of row 2) rerun on every
// tick while notes are held; without it the held sustain leaves their inputs still.
void loadFullPatch(BenchSynth& s, bool swing = true);

// The full patch, steady and without its modulation slots, with a short release in row 0 and
// a long one in rows 1 and 2: after a note-off, row 0's resonant filter rings down to nothing
// while the voice plays on for about three seconds, the case where numbers below the normal
// range appear. Without the slots, a held note and its release run the same set-ups, so the
// two differ only in what the tail itself costs.
void loadTailPatch(BenchSynth& s);

}  // namespace velmora::bench
