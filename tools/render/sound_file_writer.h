// Writes frames to an audio file through libsndfile. Samples beyond full scale are clipped
// when the format stores integers.
//
// A WAV's sizes are 32-bit, so it holds at most 4 GiB. A render that might pass that is
// written as RF64 (the WAV format for big files) with libsndfile's downgrade, which closes a
// file that ended up small enough as a WAV; every other WAV render is a plain WAV.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

#include "tools/render/audio_format.h"
#include "tools/render/frame_sink.h"

namespace velmora::render {

// The largest file a WAV's 32-bit sizes describe.
constexpr int64_t kWavLimitBytes = 0xffffffffLL;

class SoundFileWriter final : public FrameSink {
public:
    // Takes over `fd` (closed by close() or the destructor). `name` is used in messages.
    // `mostFrames` bounds the render's length; `wavLimit` is lowered only by tests. Throws
    // std::runtime_error when libsndfile refuses the format or the descriptor.
    SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels, int sampleRate,
                    int64_t mostFrames, int64_t wavLimit = kWavLimitBytes);

    // The SF_FORMAT_* value the writer opens: RF64 for a WAV of up to `mostFrames` frames that
    // might not fit `wavLimit` bytes, else the format itself.
    static int openedFormat(const AudioFormat& format, int channels, int64_t mostFrames,
                            int64_t wavLimit = kWavLimitBytes);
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
    int64_t framesLeft_ = INT64_MAX;  // for a plain WAV, the frames that still fit its limit
};

}  // namespace velmora::render
