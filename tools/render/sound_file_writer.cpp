#include "tools/render/sound_file_writer.h"

#include <unistd.h>

#include <stdexcept>

namespace velmora::render {

SoundFileWriter::SoundFileWriter(int fd, const std::string& name, const AudioFormat& format, int channels,
                                 int sampleRate)
    : name_(name), channels_(channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format.sndfileFormat();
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
    if (!format.isFloat()) sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SoundFileWriter::~SoundFileWriter() {
    if (file_) sf_close(file_);
}

void SoundFileWriter::write(std::span<const float> samples) {
    const sf_count_t frames = sf_count_t(samples.size() / channels_);
    if (frames == 0) return;
    if (sf_writef_float(file_, samples.data(), frames) != frames)
        throw std::runtime_error("cannot write " + name_ + ": " + sf_strerror(file_));
}

void SoundFileWriter::close() {
    SNDFILE* file = file_;
    file_ = nullptr;
    if (file && sf_close(file) != 0) throw std::runtime_error("cannot finish " + name_);
}

}  // namespace velmora::render
