// Passes frames on to a sink, except that in the tail (after the song's end) silent frames
// are held back and reach the sink only if sound follows them: a render with a tail ends at
// its last audible sample.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/render/frame_sink.h"

namespace velmora::render {

class TailGate {
public:
    TailGate(FrameSink& sink, float silenceLevel) : sink_(sink), silenceLevel_(silenceLevel) {}

    // Frames of the song itself: written as they are.
    void pass(std::span<const float> samples);
    // Frames of the tail: silent ones are held until sound follows.
    void offer(std::span<const float> samples);

    // Silent frames held back since the last sound.
    int64_t heldFrames() const { return int64_t(held_.size()) / sink_.channels(); }
    int64_t writtenFrames() const { return written_; }

private:
    void write(std::span<const float> samples);

    FrameSink& sink_;
    float silenceLevel_;
    std::vector<float> held_;
    int64_t written_ = 0;
};

}  // namespace velmora::render
