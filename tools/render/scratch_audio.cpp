/*
 * Stores samples as raw floats and reads them back in chunks, passing only whole frames to the
 * next sink. Writing and replaying share the descriptor's file offset, so all writes come before
 * the replay, which first rewinds.
 */
#include "tools/render/scratch_audio.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tools/render/pending_file.h"

namespace velmora::render {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + " the scratch file: " + std::strerror(errno));
}

}  // namespace

ScratchAudio::ScratchAudio(const std::string& folder, int channels)
    : fd_(openScratchFileIn(folder)), channels_(channels) {}

ScratchAudio::~ScratchAudio() { close(fd_); }

void ScratchAudio::write(std::span<const float> samples) {
    const char* bytes = reinterpret_cast<const char*>(samples.data());
    std::size_t left = samples.size_bytes();
    // A write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is simply retried.
    while (left > 0) {
        const ssize_t n = ::write(fd_, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write");
        bytes += n;
        left -= std::size_t(n);
    }
}

void ScratchAudio::replay(FrameSink& out, float gain) {
    if (lseek(fd_, 0, SEEK_SET) != 0) fail("cannot rewind");
    std::vector<float> chunk(std::size_t(channels_) * 4096);
    std::size_t held = 0;  // bytes of a partly read sample carried to the next read
    for (;;) {
        char* start = reinterpret_cast<char*>(chunk.data());
        const ssize_t n = ::read(fd_, start + held, chunk.size() * sizeof(float) - held);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("cannot read");
        if (n == 0) break;
        const std::size_t bytes = held + std::size_t(n);
        const std::size_t frameBytes = sizeof(float) * std::size_t(channels_);
        // Rounds down to whole frames. In stereo a frame is 8 bytes, so 1003 bytes give 1000 to
        // pass on and 3 to carry. The carry is always shorter than a frame, which leaves room in
        // the chunk for the next read.
        const std::size_t whole = bytes / frameBytes * frameBytes;
        std::vector<float> scaled(chunk.begin(), chunk.begin() + long(whole / sizeof(float)));
        for (float& s : scaled) s *= gain;
        out.write(scaled);
        held = bytes - whole;
        std::memmove(start, start + whole, held);
    }
}

}  // namespace velmora::render
