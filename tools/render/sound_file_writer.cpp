/*
 * Chooses the container before opening, because the header format is fixed before the final length
 * is known. The writer then owns the descriptor through libsndfile, and each write uses up a frame
 * budget that is finite only for a plain WAV. Call close to learn whether finishing worked; the
 * destructor closes too but ignores the result.
 */
#include "tools/render/sound_file_writer.h"

#include <unistd.h>

#include <stdexcept>

namespace velmora::render {

namespace {

// Room for the header and the chunks libsndfile writes beside the samples (a float WAV's PEAK).
constexpr int64_t kHeaderAllowance = 4096;

int bytesPerSample(const AudioFormat& format) {
    switch (format.sample) {
        case AudioFormat::Sample::Pcm16: return 2;
        case AudioFormat::Sample::Pcm24: return 3;
        case AudioFormat::Sample::Float32: return 4;
    }
    return 4;
}

}  // namespace

int SoundFileWriter::openedFormat(const AudioFormat& format, int channels, int64_t mostFrames, int64_t wavLimit) {
    const int plain = format.sndfileFormat();
    if (format.container != AudioFormat::Container::Wav) return plain;
    const int64_t frameBytes = int64_t(channels) * bytesPerSample(format);
    // Dividing the limit avoids overflow from multiplying a huge frame count. Stereo 24-bit takes
    // 6 bytes a frame, so the default limit allows 715827199 frames; one more selects RF64 with
    // the same sample encoding.
    const bool fits = mostFrames <= (wavLimit - kHeaderAllowance) / frameBytes;
    return fits ? plain : SF_FORMAT_RF64 | (plain & SF_FORMAT_SUBMASK);
}

SoundFileWriter::SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels,
                                 int sampleRate, int64_t mostFrames, int64_t wavLimit)
    : name_(name), channels_(channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = openedFormat(format, channels, mostFrames, wavLimit);
    // A constructor that throws never runs its destructor, so the descriptor taken over must be
    // closed here.
    if (!sf_format_check(&info)) {
        ::close(fd);
        throw std::runtime_error(format.description() + " cannot hold " + std::to_string(channels) +
                                 " channels at " + std::to_string(sampleRate) + " Hz");
    }
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (file_ == nullptr) {
        ::close(fd);
        throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(nullptr));
    }
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64) {
        // Asked before any sample is written, as libsndfile needs.
        sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    } else if (format.container == AudioFormat::Container::Wav) {
        framesLeft_ = (wavLimit - kHeaderAllowance) / (int64_t(channels) * bytesPerSample(format));
    }
    // Without clipping, libsndfile's conversion of floats beyond full scale to integers can wrap
    // round to the opposite sign.
    if (!format.isFloat()) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SoundFileWriter::~SoundFileWriter() {
    if (file_) sf_close(file_);
}

void SoundFileWriter::write(std::span<const float> samples) {
    const sf_count_t frames = sf_count_t(samples.size() / channels_);
    if (frames == 0) return;
    // Never a WAV with wrapped sizes: the bound given was wrong if this happens.
    if (frames > framesLeft_) throw std::runtime_error("cannot write " + name_ + ": more than a WAV file holds");
    framesLeft_ -= frames;
    // This call counts frames, not single samples, so the result is compared with frames.
    if (sf_writef_float(file_, samples.data(), frames) != frames)
        throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(file_));
}

void SoundFileWriter::close() {
    SNDFILE* file = file_;
    // Cleared before closing, so that neither the destructor nor a second call closes the file
    // again, even when this one throws.
    file_ = nullptr;
    if (file && sf_close(file) != 0) throw std::runtime_error("cannot finish " + name_);
}

}  // namespace velmora::render
