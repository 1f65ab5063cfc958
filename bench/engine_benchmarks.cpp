// The engine on held notes: each factory program and the full patch, with one voice and with
// the full voice list of nine.
#include <functional>
#include <string>

#include "bench/patches.h"
#include "bench/realtime.h"
#include "core/params/programs/factory_programs.h"

namespace velmora::bench {

namespace {

// Benchmark names are built from this, with underscores for the spaces.
std::string programName(int p) {
    std::string name = kFactoryPrograms[p].name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

}  // namespace

// Two registrations per factory program and four for the full patch, the voice count being part of
// the name.
void registerEngineBenchmarks() {
    for (int p = 0; p < kFactoryProgramCount; ++p)
        for (int voices : {1, 9})
            benchmark::RegisterBenchmark(voicesName("factory/" + programName(p), voices).c_str(),
                                         [p, voices](benchmark::State& state) {
                                             // The instance is built inside the function, so no
                                             // voices or parameters carry over from another
                                             // benchmark. p and voices are captured by value
                                             // because the loops have ended by the time it runs.
                                             BenchSynth s;
                                             s.setProgram(p);
                                             holdAndRender(state, s, voices);
                                         });
    // The swing flag goes to loadFullPatch, and the two name prefixes keep its results apart.
    for (bool swing : {true, false})
        for (int voices : {1, 9})
            benchmark::RegisterBenchmark(voicesName(swing ? "full/engine" : "full_steady/engine", voices).c_str(),
                                         [voices, swing](benchmark::State& state) {
                                             BenchSynth s;
                                             loadFullPatch(s, swing);
                                             holdAndRender(state, s, voices);
                                         });
}

}  // namespace velmora::bench
