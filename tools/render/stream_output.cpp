/*
 * Lets libsndfile write into a descriptor that cannot seek, and builds the WAV header for such a
 * stream. The callbacks of io() keep a pretend file position in cursor_ and end_, while
 * writeAtCursor() passes only bytes beyond end_ to append(). The first failed write stays in
 * error_ and stops every later one.
 */
#include "tools/render/stream_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace velmora::render {

namespace {

void put16(std::string& out, uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

// Low half first, and low byte first within each half, whatever the machine's own byte order:
// 0x12345678 goes out as 78 56 34 12.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

constexpr uint32_t kUnknownSize = 0xffffffff;
constexpr uint16_t kWavePcm = 1, kWaveFloat = 3;

AppendingStream& self(void* data) { return *static_cast<AppendingStream*>(data); }

}  // namespace

std::string streamedWavHeader(const AudioFormat& format, int channels, int sampleRate) {
    const uint32_t sampleBytes = uint32_t(format.bytesPerSample());
    const uint32_t frameBytes = sampleBytes * uint32_t(channels);
    std::string h = "RIFF";
    put32(h, kUnknownSize);
    h += "WAVEfmt ";
    // The float chunk is two bytes longer because it ends with the extension size written below;
    // the two conditions must agree, or readers look for the data chunk in the wrong place.
    put32(h, format.isFloat() ? 18 : 16);
    put16(h, format.isFloat() ? kWaveFloat : kWavePcm);
    put16(h, uint32_t(channels));
    put32(h, uint32_t(sampleRate));
    put32(h, uint32_t(sampleRate) * frameBytes);
    put16(h, frameBytes);
    put16(h, sampleBytes * 8);
    if (format.isFloat()) put16(h, 0);  // no extension
    h += "data";
    put32(h, kUnknownSize);
    return h;
}

std::size_t AppendingStream::append(const void* bytes, std::size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0 && error_ == 0) {
        // A stream whose reader does not read blocks the write; only the tool's own signal
        // handlers interrupt it (EINTR), and then the render is to stop, not to wait on.
        const ssize_t n = ::write(fd_, next, size);
        // A short write just goes round again with the rest. A result of 0 sets no errno, so it
        // counts as EIO; otherwise the loop could spin without progress.
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        next += n;
        size -= std::size_t(n);
    }
    return size;
}

sf_count_t AppendingStream::writeAtCursor(const void* bytes, sf_count_t size) {
    // The part that overlaps bytes already sent is skipped but counted as written. With end_ at
    // 1000 and cursor_ at 990, a write of 30 drops 10, sends 20 and leaves both at 1020.
    const sf_count_t dropped = std::min(size, end_ - cursor_);
    cursor_ += dropped;
    const sf_count_t sent = sf_count_t(size - dropped) - sf_count_t(append(static_cast<const char*>(bytes) + dropped, std::size_t(size - dropped)));
    cursor_ += sent;
    end_ += sent;
    return dropped + sent;
}

SF_VIRTUAL_IO* AppendingStream::io() {
    static SF_VIRTUAL_IO io = {
        [](void* data) -> sf_count_t { return self(data).end_; },
        [](sf_count_t offset, int whence, void* data) -> sf_count_t {
            AppendingStream& s = self(data);
            const sf_count_t target = whence == SEEK_CUR ? s.cursor_ + offset : whence == SEEK_END ? s.end_ + offset : offset;
            // Keeps cursor_ between 0 and end_, which writeAtCursor() needs for its subtraction; a
            // gap past the end could not be filled in later.
            if (target < 0 || target > s.end_) return -1;
            s.cursor_ = target;
            return target;
        },
        [](void*, sf_count_t, void*) -> sf_count_t { return 0; },
        [](const void* bytes, sf_count_t size, void* data) -> sf_count_t { return self(data).writeAtCursor(bytes, size); },
        [](void* data) -> sf_count_t { return self(data).cursor_; },
    };
    return &io;
}

}  // namespace velmora::render
