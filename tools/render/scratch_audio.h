// Holds a whole render in a scratch file so that it can be scaled once its peak is known
// (for --normalise), then replayed into the real output.
#pragma once

#include <cstdint>
#include <string>

#include "tools/render/frame_sink.h"

namespace velmora::render {

class ScratchAudio final : public FrameSink {
public:
    // The scratch file lives, unnamed, in `folder`.
    ScratchAudio(const std::string& folder, int channels);
    ~ScratchAudio() override;
    ScratchAudio(const ScratchAudio&) = delete;
    ScratchAudio& operator=(const ScratchAudio&) = delete;

    // The bytes the scratch file takes for `frames` frames.
    static int64_t bytesFor(int channels, int64_t frames) { return frames * channels * int64_t(sizeof(float)); }

    void write(std::span<const float> samples) override;
    int channels() const override { return channels_; }

    // Writes everything held, each sample multiplied by `gain`, into `out`.
    void replay(FrameSink& out, float gain);

private:
    int fd_;
    int channels_;
};

}  // namespace velmora::render
