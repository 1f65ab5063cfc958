// Writes frames to an audio file through libsndfile. Samples beyond full scale are clipped
// when the format stores integers.
#pragma once

#include <sndfile.h>

#include <string>

#include "tools/render/audio_format.h"
#include "tools/render/frame_sink.h"

namespace velmora::render {

class SoundFileWriter final : public FrameSink {
public:
    // Takes over `fd` (closed by close() or the destructor). `name` is used in messages.
    // Throws std::runtime_error when libsndfile refuses the format or the descriptor.
    SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels, int sampleRate);
    ~SoundFileWriter() override;
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    void write(std::span<const float> samples) override;
    int channels() const override { return channels_; }
    // Finishes the header and closes the file; throws when that fails.
    void close();

private:
    SNDFILE* file_ = nullptr;
    std::string name_;
    int channels_;
};

}  // namespace velmora::render
