// The engine's specialised loops against the plain per-sample loop: the same voices rendered
// both ways must give the same samples, bit for bit, since the plain loop repeats the engine's
// arithmetic in the same order. Each patch plays nine notes starting at different frames of
// the first block, releases every other one a second later, each at its own frame, and renders
// four seconds more, so released voices end and leave the list while the others play on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/generic_renderer.h"
#include "bench/patches.h"
#include "core/params/programs/factory_programs.h"

namespace velmora::bench {

namespace {

constexpr int kBlocks = int(5.0 * kSampleRate / kBlock);  // five seconds
constexpr int kReleaseBlock = int(1.0 * kSampleRate / kBlock);

struct Outcome {
    double maxDifference = 0;
    long differing = 0;       // samples of either channel that differ
    long firstDiffering = -1; // frame of the first
    double peak = 0;
    int voiceCountMismatches = 0;
    int voicesAtRelease = 0;
    int voicesAtEnd = 0;
};

Outcome compare(const std::function<void(BenchSynth&)>& load) {
    BenchSynth s;
    load(s);
    const std::vector<int> notes = heldNotes(kMaxVoices);
    for (size_t k = 0; k < notes.size(); ++k) s.noteOn(notes[k], 70 + 6 * int(k), int(k) * 29);
    s.deliverEvents();
    GenericRenderer generic(s.synth());
    generic.takeVoices();

    Outcome o;
    std::vector<float> left(kBlock), right(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kReleaseBlock) {
            o.voicesAtRelease = s.voices().count;
            // Every other note ends, each at its own frame of the block.
            for (size_t k = 0; k < notes.size(); k += 2) {
                const int offset = int(k) * 31 % kBlock;
                s.noteOff(notes[k], offset);
                generic.noteOff(notes[k], offset);
            }
            s.deliverEvents();
        }
        s.renderBlock();
        generic.render(left.data(), right.data(), kBlock);
        for (int j = 0; j < kBlock; ++j) {
            const double dl = std::fabs(double(s.left()[j]) - left[j]);
            const double dr = std::fabs(double(s.right()[j]) - right[j]);
            if (s.left()[j] != left[j] || s.right()[j] != right[j]) {
                if (o.firstDiffering < 0) o.firstDiffering = long(b) * kBlock + j;
                ++o.differing;
            }
            o.maxDifference = std::max({o.maxDifference, dl, dr});
            o.peak = std::max(o.peak, double(std::fabs(s.left()[j])));
        }
        if (s.voices().count != generic.voiceCount()) ++o.voiceCountMismatches;
    }
    o.voicesAtEnd = s.voices().count;
    return o;
}

}  // namespace

}  // namespace velmora::bench

int main() {
    using namespace velmora;
    using namespace velmora::bench;
    struct Case {
        std::string name;
        std::function<void(BenchSynth&)> load;
    };
    std::vector<Case> cases = {{"full patch", [](BenchSynth& s) { loadFullPatch(s, true); }},
                               {"full, steady", [](BenchSynth& s) { loadFullPatch(s, false); }},
                               {"tail patch", loadTailPatch}};
    for (int p = 0; p < kFactoryProgramCount; ++p)
        cases.push_back({std::string("factory ") + kFactoryPrograms[p].name, [p](BenchSynth& s) { s.setProgram(p); }});

    int failures = 0;
    for (const Case& c : cases) {
        const Outcome o = compare(c.load);
        const bool ok = o.differing == 0 && o.voiceCountMismatches == 0 && o.peak > 1e-3 &&
                        o.voicesAtRelease == kMaxVoices && o.voicesAtEnd < kMaxVoices;
        printf("%-18s peak %.3f, voices %d then %d, ", c.name.c_str(), o.peak, o.voicesAtRelease, o.voicesAtEnd);
        if (o.differing == 0)
            printf("all samples equal");
        else
            printf("%ld samples differ (largest by %.3g, first at frame %ld)", o.differing, o.maxDifference,
                   o.firstDiffering);
        printf(", voice counts differ in %d blocks: %s\n", o.voiceCountMismatches, ok ? "ok" : "FAILED");
        if (!ok) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
