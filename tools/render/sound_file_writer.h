// Writes frames to an audio file through libsndfile. Samples beyond full scale are clipped
// when the format stores integers.
//
// A WAV's sizes are 32-bit, so it holds at most 4 GiB. A render that might pass that is
// written as RF64 (the WAV format for big files) with libsndfile's downgrade, which closes a
// file that ended up small enough as a WAV; every other WAV render is a plain WAV.
//
// Into a stream (a FIFO, a character device), which cannot seek back to fill in the sizes, a
// WAV goes with its sizes marked unknown, whatever its length, and a FLAC without its length
// and checksum; the samples are the same as in a file.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tools/render/audio_format.h"
#include "tools/render/frame_sink.h"

namespace velmora::render {

class AppendingStream;

// The largest file a WAV's 32-bit sizes describe.
constexpr int64_t kWavLimitBytes = 0xffffffffLL;

class SoundFileWriter final : public FrameSink {
public:
    enum class Target { File, Stream };

    // Takes over `fd` (closed by close() or the destructor). `name` is used in messages.
    // `mostFrames` bounds the render's length; `wavLimit` is lowered only by tests. Throws
    // std::runtime_error when libsndfile refuses the format or the descriptor, or a stream
    // refuses the header.
    SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels, int sampleRate,
                    int64_t mostFrames, Target target = Target::File, int64_t wavLimit = kWavLimitBytes);

    // The most bytes a render of up to `mostFrames` frames takes in `format`: every sample at
    // its full size, and room for the header. A FLAC's bound too, near enough: what it cannot
    // compress it stores as it is, with a few bytes for each frame of thousands of samples.
    static int64_t mostBytes(const AudioFormat& format, int channels, int64_t mostFrames);

    // The SF_FORMAT_* value the writer opens: RF64 for a WAV of up to `mostFrames` frames that
    // might not fit `wavLimit` bytes, else the format itself.
    static int openedFormat(const AudioFormat& format, int channels, int64_t mostFrames,
                            int64_t wavLimit = kWavLimitBytes);
    ~SoundFileWriter() override;
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Into a stream, write() and close() throw Interrupted when one of the tool's signals
    // interrupts a write that the stream's reader keeps waiting.
    void write(std::span<const float> samples) override;
    int channels() const override { return channels_; }
    // Finishes the header and closes the file; throws when that fails.
    void close();

private:
    void openStream(int fd, const AudioFormat& format, SF_INFO& info);
    [[noreturn]] void failWrite() const;

    SNDFILE* file_ = nullptr;
    std::string name_;
    int channels_;
    std::unique_ptr<AppendingStream> stream_;  // into a stream: what libsndfile writes to
    int streamFd_ = -1;                         // and its descriptor, which this writer closes
    int64_t framesLeft_ = INT64_MAX;  // for a plain WAV, the frames that still fit its limit
};

}  // namespace velmora::render
