// velmora_callgrind_driver [--plugin PATH] [--block N] [--stagger N] SECONDS [VOICES]: loads the
// Velmora binary through host/, sets the full patch and holds VOICES notes (9) for SECONDS, in
// blocks of N frames (256), the notes started N frames apart (0, together), for counting instructions
// under callgrind (callgrind_report.sh runs it for two lengths and subtracts, which leaves the
// cost of the rendering alone). Prints the frames it rendered and the processor features it
// saw, since under valgrind those are valgrind's. Not a timing benchmark.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/binary_patch.h"
#include "bench/bench_synth.h"
#include "bench/plugin_player.h"

int main(int argc, char** argv) {
    using namespace velmora::bench;
    std::string plugin = VELMORA_BUILT_PLUGIN;
    int first = 1, block = kBlock, stagger = 0;
    for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (std::strcmp(argv[first], "--plugin") == 0)
            plugin = argv[first + 1];
        else if (std::strcmp(argv[first], "--block") == 0)
            block = std::atoi(argv[first + 1]);
        else if (std::strcmp(argv[first], "--stagger") == 0)
            stagger = std::atoi(argv[first + 1]);
        else
            break;
    }
    if (argc - first < 1 || argc - first > 2 || block < 1 || stagger < 0) {
        std::fprintf(stderr, "usage: velmora_callgrind_driver [--plugin PATH] [--block N] [--stagger N] SECONDS [VOICES]\n");
        return 2;
    }
    const double seconds = std::atof(argv[first]);
    const int voices = argc - first > 1 ? std::atoi(argv[first + 1]) : 9;

    PluginPlayer player;
    std::string error;
    if (!player.load(plugin, error, kSampleRate, block) || !applyPatch(player.plugin(), BenchPatch::Full, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    player.noteOn(heldNotes(voices), 100, stagger);
    Timing timing;
    player.renderTimed(seconds, timing);
    __builtin_cpu_init();
    std::printf("frames %ld\nvoices %d\navx2 %d\navx512f %d\nrms %g\n", long(timing.audioSeconds * kSampleRate + 0.5),
                voices, __builtin_cpu_supports("avx2") ? 1 : 0, __builtin_cpu_supports("avx512f") ? 1 : 0,
                double(timing.lastRms));
    return 0;
}
