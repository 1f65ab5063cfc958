// velmora_binary_compare A.so B.so: plays two Velmora binaries the same performances through
// host/, once per kernel path this processor has, and reports whether their output is the same
// bit for bit: the check that a change meant to make the engine faster leaves every sample as
// it was. The performances: the benchmarks' patches with notes held together and staggered,
// notes changing within blocks, controllers and the pitch bend sweeping, and program changes,
// at several block sizes and two rates. Exits 1 when any output differs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/binary_patch.h"
#include "bench/bench_synth.h"
#include "bench/plugin_player.h"

namespace velmora::bench {
namespace {

struct Performance {
    const char* what;
    BenchPatch patch;
    int block;
    double rate;
    int stagger;
    bool changes;  // notes move, controllers sweep, and programs change
};

constexpr Performance kPerformances[] = {
    {"full patch, held", BenchPatch::Full, 256, 44100.0, 0, false},
    {"full patch, staggered", BenchPatch::Full, 256, 44100.0, 37, false},
    {"full patch, staggered, blocks of 16", BenchPatch::Full, 16, 44100.0, 37, false},
    {"full patch, changes, blocks of 64", BenchPatch::Full, 64, 44100.0, 37, true},
    {"full patch, changes, 96 kHz, blocks of 1000", BenchPatch::Full, 1000, 96000.0, 11, true},
    {"first program, changes, blocks of 64", BenchPatch::FirstFactory, 64, 44100.0, 5, true},
    {"tail patch, changes, blocks of 300", BenchPatch::Tail, 300, 44100.0, 37, true},
};

constexpr long kFrames = 3 * 44100;

bool play(const std::string& path, const Performance& p, std::vector<float>& out, std::string& error) {
    PluginPlayer player;
    if (!player.load(path, error, p.rate, p.block) || !applyPatch(player.plugin(), p.patch, error)) return false;
    std::vector<int> notes = heldNotes(9);
    player.noteOn(notes, 100, p.stagger);
    const long blocks = kFrames / p.block;
    for (long b = 0; b < blocks; ++b) {
        if (p.changes) {
            if (b % 7 == 3) {
                const std::size_t k = std::size_t(b / 7) % notes.size();
                const long offset = (b * 37) % p.block;
                player.queue(vsthost::MidiMessage::noteOff(0, notes[k]), offset);
                notes[k] += (b / 7) % 2 ? -1 : 1;
                player.queue(vsthost::MidiMessage::noteOn(0, notes[k], 40 + int(b % 80)), offset);
            }
            const int v = int(b % 128);
            player.queue(vsthost::MidiMessage::controlChange(0, 1, v), p.block / 3);
            player.queue(vsthost::MidiMessage::controlChange(0, 74, 127 - v), p.block / 2);
            player.queue(vsthost::MidiMessage::pitchBend(0, 8192 + (v - 64) * 50), 2 * p.block / 3);
            if (b % 97 == 96) player.plugin().setProgram(int(b / 97) % 2);
        }
        player.renderInto(1, out);
    }
    return true;
}

}  // namespace
}  // namespace velmora::bench

int main(int argc, char** argv) {
    using namespace velmora::bench;
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_binary_compare A.so B.so\n");
        return 2;
    }
    std::vector<const char*> kernels = {"portable"};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) kernels.push_back("avx2");
    if (__builtin_cpu_supports("avx512f")) kernels.push_back("avx512");
    int differ = 0;
    for (const char* kernel : kernels) {
        setenv("VELMORA_KERNEL", kernel, 1);
        for (const Performance& p : kPerformances) {
            std::vector<float> a, b;
            std::string error;
            if (!play(argv[1], p, a, error) || !play(argv[2], p, b, error)) {
                std::fprintf(stderr, "%s: %s\n", p.what, error.c_str());
                return 2;
            }
            long first = -1;
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
                    first = long(i);
                    break;
                }
            const bool same = a.size() == b.size() && first < 0;
            float peak = 0;
            for (float x : a) peak = std::max(peak, std::fabs(x));
            std::printf("  %-8s %-44s peak %.3f  %s\n", kernel, p.what, double(peak), same ? "same" : "DIFFERENT");
            if (!same) {
                ++differ;
                if (first >= 0) std::printf("           first at sample %ld: %.9g against %.9g\n", first, a[first], b[first]);
            }
        }
    }
    std::printf(differ ? "%d performances differ\n" : "every output the same bit for bit\n", differ);
    return differ ? 1 : 0;
}
