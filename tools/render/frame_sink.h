// Where rendered audio goes: frames of interleaved 32-bit floats.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::render {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // `samples` holds a whole number of frames of channels() samples each.
    virtual void write(std::span<const float> samples) = 0;
    virtual int channels() const = 0;
};

}  // namespace velmora::render
