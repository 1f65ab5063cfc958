/*
 * Writes float samples through libsndfile, either to a regular file or to a stream that can only
 * be appended to. The constructor settles the container from the most frames that may come, and
 * write() holds a plain WAV file to what its size fields can express. Streams go through an
 * AppendingStream, whose recorded error lets failWrite() report the cause. Callers need close() to
 * learn whether the output was finished; the destructor releases what is left and ignores
 * failures.
 */
#include "tools/render/sound_file_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tools/render/render_loop.h"
#include "tools/render/stream_output.h"

namespace velmora::render {

namespace {

// Room for the header and the chunks libsndfile writes beside the samples (a float WAV's PEAK).
constexpr int64_t kHeaderAllowance = 4096;

}  // namespace

int SoundFileWriter::openedFormat(const AudioFormat& format, int channels, int64_t mostFrames, int64_t wavLimit) {
    const int plain = format.sndfileFormat();
    if (format.container != AudioFormat::Container::Wav) return plain;
    const int64_t frameBytes = int64_t(channels) * format.bytesPerSample();
    // With a limit of 12096, 2 channels and 2 bytes per sample, (12096 - 4096) / 4 = 2000 frames
    // still fit a WAV, and 2001 make it RF64. Dividing the limit instead of multiplying the frames
    // avoids an overflow.
    const bool fits = mostFrames <= (wavLimit - kHeaderAllowance) / frameBytes;
    return fits ? plain : SF_FORMAT_RF64 | (plain & SF_FORMAT_SUBMASK);
}

int64_t SoundFileWriter::mostBytes(const AudioFormat& format, int channels, int64_t mostFrames) {
    return mostFrames * channels * format.bytesPerSample() + kHeaderAllowance;
}

SoundFileWriter::SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels,
                                 int sampleRate, int64_t mostFrames, Target target, int64_t wavLimit)
    : name_(name), channels_(channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = openedFormat(format, channels, mostFrames, wavLimit);
    if (!sf_format_check(&info)) {
        ::close(fd);
        throw std::runtime_error(format.description() + " cannot hold " + std::to_string(channels) +
                                 " channels at " + std::to_string(sampleRate) + " Hz");
    }
    if (target == Target::Stream) {
        openStream(fd, format, info);
    } else {
        file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
        if (file_ == nullptr) {
            ::close(fd);
            throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(nullptr));
        }
    }
    // A streamed WAV has had info.format changed to RAW by openStream(), so it skips this branch
    // even when RF64 was chosen above.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) {
        // Asked before any sample is written, as libsndfile needs.
        sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    } else if (format.container == AudioFormat::Container::Wav && target == Target::File) {
        framesLeft_ = (wavLimit - kHeaderAllowance) / (int64_t(channels) * format.bytesPerSample());
    }
    // Without clipping, samples beyond full scale can wrap round when libsndfile converts them to
    // integers.
    if (!format.isFloat()) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

// A WAV goes as our own header, then the samples as libsndfile writes a WAV's: a headerless
// file of the same encoding. A FLAC goes as libsndfile writes it.
void SoundFileWriter::openStream(int fd, const AudioFormat& format, SF_INFO& info) {
    stream_ = std::make_unique<AppendingStream>(fd);
    bool sent = true;
    if (format.container == AudioFormat::Container::Wav) {
        // The header must go out before libsndfile is opened, because the stream cannot go back to
        // put it in front.
        const std::string header = streamedWavHeader(format, info.channels, info.samplerate);
        info.format = SF_FORMAT_RAW | SF_ENDIAN_LITTLE | (format.sndfileFormat() & SF_FORMAT_SUBMASK);
        sent = stream_->append(header.data(), header.size()) == 0;
    }
    if (sent) file_ = sf_open_virtual(AppendingStream::io(), SFM_WRITE, &info, stream_.get());
    if (file_ == nullptr) {
        ::close(fd);  // the destructor does not run for a constructor that throws
        // A header that could not be sent also ends here. The stream's own error is the more exact
        // one, so it is reported ahead of libsndfile's.
        if (stream_->error() != 0) failWrite();
        throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(nullptr));
    }
    // libsndfile does not own the descriptor behind a virtual file, so it is kept here for close()
    // or the destructor.
    streamFd_ = fd;
}

void SoundFileWriter::failWrite() const {
    // A write broken off by a signal counts as an interruption, not as an output error.
    if (stream_ && stream_->error() == EINTR) throw Interrupted();
    if (stream_ && stream_->error() != 0)
        throw std::runtime_error("cannot write " + name_ + ": " + std::strerror(stream_->error()));
    throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(file_));
}

SoundFileWriter::~SoundFileWriter() {
    if (file_) sf_close(file_);
    if (streamFd_ >= 0) ::close(streamFd_);
}

void SoundFileWriter::write(std::span<const float> samples) {
    const sf_count_t frames = sf_count_t(samples.size() / channels_);
    if (frames == 0) return;
    // Never a WAV with wrapped sizes: the bound given was wrong if this happens.
    if (frames > framesLeft_) throw std::runtime_error("cannot write " + name_ + ": more than a WAV file holds");
    framesLeft_ -= frames;
    if (sf_writef_float(file_, samples.data(), frames) != frames) failWrite();
}

void SoundFileWriter::close() {
    SNDFILE* file = file_;
    // Cleared first, so that the destructor does not close the file again if this method throws.
    file_ = nullptr;
    bool finished = !file || sf_close(file) == 0;
    if (streamFd_ >= 0) {
        // ::close stands to the left of && so that it runs even when sf_close failed.
        finished = ::close(streamFd_) == 0 && finished;
        streamFd_ = -1;
    }
    // Checked after sf_close, which may itself still write to the stream.
    if (stream_ && stream_->error() != 0) failWrite();
    if (!finished) throw std::runtime_error("cannot finish " + name_);
}

}  // namespace velmora::render
