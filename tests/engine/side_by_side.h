// An instance rendered block by block through the engine and through the plain loop of the
// benchmarks, side by side, for tests that compare the two sample for sample.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/bench_synth.h"
#include "bench/generic_renderer.h"

namespace velmora::test {

// Before each block, changes(at) makes the block's changes and says whether it sent messages
// (which the plain loop then takes as sources too); visit(frame, engine, plain) sees every
// sample of both channels. The instance's notes are already delivered.
template <class Changes, class Visit>
void renderSideBySide(bench::BenchSynth& s, int block, int64_t frames, Changes changes, Visit visit) {
    bench::GenericRenderer plain(s.synth());
    plain.takeVoices();
    std::vector<float> left(static_cast<size_t>(block)), right(static_cast<size_t>(block));
    for (int64_t at = 0; at < frames; at += block) {
        if (changes(at)) {
            s.deliverEvents();
            plain.takeSources();
        }
        s.renderBlock(block);
        plain.render(left.data(), right.data(), block);
        const float* e[2] = {s.left(), s.right()};
        const float* p[2] = {left.data(), right.data()};
        for (int j = 0; j < block; ++j)
            for (int ch = 0; ch < 2; ++ch) visit(at + j, e[ch][j], p[ch][j]);
    }
}

}  // namespace velmora::test
