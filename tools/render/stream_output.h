// What a sound file written into a stream (a FIFO, a character device) needs, as a stream
// cannot seek back to fill in sizes once the length is known: the WAV header with its sizes
// marked unknown, and libsndfile's virtual I/O over the descriptor, which only appends.
#pragma once

#include <sndfile.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "tools/render/audio_format.h"

namespace velmora::render {

// A WAV header whose RIFF and data sizes are 0xFFFFFFFF, the mark of a stream of unknown
// length that readers read to its end.
std::string streamedWavHeader(const AudioFormat& format, int channels, int sampleRate);

class AppendingStream {
public:
    explicit AppendingStream(int fd) : fd_(fd) {}

    // Writes all of `size` bytes, or as many as the stream takes before an error, which error()
    // then tells (EINTR for a signal that came while the stream was full); returns the bytes
    // not written.
    std::size_t append(const void* bytes, std::size_t size);
    int error() const { return error_; }  // the errno of the first failed write, or 0

    // For sf_open_virtual, with this stream as its user data: a file that starts at the
    // stream's next byte. What libsndfile writes over bytes already sent (going back to fill
    // in a length or a checksum once the end is known, which a stream's reader does without)
    // is dropped, as a stream cannot take it back.
    static SF_VIRTUAL_IO* io();

private:
    sf_count_t writeAtCursor(const void* bytes, sf_count_t size);

    int fd_;
    sf_count_t end_ = 0;     // the bytes libsndfile has had sent
    sf_count_t cursor_ = 0;  // where libsndfile writes next
    int error_ = 0;
};

}  // namespace velmora::render
