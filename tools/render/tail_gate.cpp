/*
 * Splits each tail block after its last audible frame: the first part releases any held silence
 * and is written, the rest joins the held frames.
 */
#include "tools/render/tail_gate.h"

#include <cmath>

namespace velmora::render {

void TailGate::write(std::span<const float> samples) {
    sink_.write(samples);
    written_ += int64_t(samples.size()) / sink_.channels();
}

void TailGate::pass(std::span<const float> samples) {
    if (!held_.empty()) {
        write(held_);
        held_.clear();
    }
    write(samples);
}

void TailGate::offer(std::span<const float> samples) {
    const std::size_t channels = std::size_t(sink_.channels());
    // End of the last frame that holds a sample above the silence level.
    std::size_t audibleEnd = 0;
    for (std::size_t i = samples.size(); i > 0; --i) {
        if (std::fabs(samples[i - 1]) > silenceLevel_) {
            // Rounds up to a frame boundary so that no frame is split: in stereo, a last loud
            // sample at index 4 gives 6.
            audibleEnd = (i - 1) / channels * channels + channels;
            break;
        }
    }
    if (audibleEnd > 0) pass(samples.first(audibleEnd));
    held_.insert(held_.end(), samples.begin() + long(audibleEnd), samples.end());
}

}  // namespace velmora::render
