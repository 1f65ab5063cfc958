// A sink that measures what passes through it on the way to another sink.
#pragma once

#include "tools/render/frame_sink.h"
#include "tools/render/level_meter.h"

namespace velmora::render {

class MeteredSink final : public FrameSink {
public:
    explicit MeteredSink(FrameSink& inner) : inner_(inner) {}

    void write(std::span<const float> samples) override {
        meter_.add(samples);
        inner_.write(samples);
    }
    int channels() const override { return inner_.channels(); }
    const LevelMeter& meter() const { return meter_; }

private:
    FrameSink& inner_;
    LevelMeter meter_;
};

}  // namespace velmora::render
