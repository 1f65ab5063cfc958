// velmora_bench_count SECONDS [VOICES [STAGGER]]: renders the full patch with held notes for
// SECONDS, for counting instructions under callgrind (two runs of different lengths, subtracted,
// leave the cost of the rendering alone). Not a timing benchmark. With STAGGER the notes start
// that many frames apart in the first block, so their control ticks fall at different frames.
#include <cstdio>
#include <cstdlib>

#include "bench/patches.h"
#include "engine/word_state.h"

int main(int argc, char** argv) {
    using namespace velmora::bench;
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_bench_count SECONDS [VOICES [STAGGER]]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    const int voices = argc > 2 ? std::atoi(argv[2]) : 9;
    const int stagger = argc > 3 ? std::atoi(argv[3]) : 0;
    BenchSynth s;
    loadFullPatch(s);
    const std::vector<int> notes = heldNotes(voices);
    for (size_t k = 0; k < notes.size(); ++k) s.noteOn(notes[k], 100, int(k) * stagger % kBlock);
    s.renderSeconds(seconds);
    std::printf("kernel path %s, %d voices, %.2f s, last sample %g\n",
                velmora::kernel::pathName(s.synth().engine().kernelPath()), s.voices().count, seconds,
                double(s.left()[kBlock - 1]));
    return 0;
}
