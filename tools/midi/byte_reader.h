// Reads big-endian numbers and MIDI variable-length quantities from a span of bytes, never
// past its end: running out throws an SmfError that names the region and what was cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora::midi {

class ByteReader {
public:
    // `region` names the bytes in messages ("the file", "track 2"); `base` is the offset of the
    // first byte within the file, so that errors give file offsets.
    ByteReader(std::span<const uint8_t> bytes, std::string region, std::size_t base = 0);

    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    // File offset of the next byte.
    std::size_t offset() const { return base_ + pos_; }
    const std::string& region() const { return region_; }

    // `what` names the item being read, for the message when the bytes run out.
    uint8_t u8(const char* what);
    uint8_t peek(const char* what) const;
    uint16_t u16(const char* what);
    uint32_t u32(const char* what);
    // At most four bytes, so at most 0x0FFFFFFF.
    uint32_t varLength(const char* what);
    std::span<const uint8_t> take(std::size_t count, const char* what);

    // Throws an SmfError at the current offset, or at `offset`.
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void failAt(std::size_t offset, const std::string& message) const;

private:
    void need(std::size_t count, const char* what) const;

    std::span<const uint8_t> bytes_;
    std::string region_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

}  // namespace velmora::midi
