/*
 * Walks a cursor through a span, with need() checking the bytes left before the cursor moves or a
 * byte is read. Failures pass through failAt(), which throws, so callers need no result checks.
 */
#include "tools/midi/byte_reader.h"

#include "tools/midi/smf_error.h"

namespace velmora::midi {

ByteReader::ByteReader(std::span<const uint8_t> bytes, std::string region, std::size_t base)
    : bytes_(bytes), region_(std::move(region)), base_(base) {}

void ByteReader::fail(const std::string& message) const { failAt(offset(), message); }

void ByteReader::failAt(std::size_t offset, const std::string& message) const {
    throw SmfError(message, offset);
}

void ByteReader::need(std::size_t count, const char* what) const {
    // Comparing with what remains, rather than adding count to the position, cannot overflow for a
    // huge count.
    if (count > remaining()) fail(region_ + " ends inside " + what);
}

uint8_t ByteReader::u8(const char* what) {
    need(1, what);
    return bytes_[pos_++];
}

uint8_t ByteReader::peek(const char* what) const {
    need(1, what);
    return bytes_[pos_];
}

uint16_t ByteReader::u16(const char* what) {
    need(2, what);
    const uint16_t value = static_cast<uint16_t>(bytes_[pos_] << 8 | bytes_[pos_ + 1]);
    pos_ += 2;
    return value;
}

uint32_t ByteReader::u32(const char* what) {
    need(4, what);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | bytes_[pos_ + i];
    pos_ += 4;
    return value;
}

// Each byte gives seven bits, highest first, and a clear top bit ends the number: 0x81 0x48 gives
// 1 * 128 + 72 = 200. An overlong number is reported at its first byte.
uint32_t ByteReader::varLength(const char* what) {
    const std::size_t start = offset();
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t byte = u8(what);
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0) return value;
    }
    failAt(start, std::string(what) + " in " + region_ + " is longer than four bytes");
}

std::span<const uint8_t> ByteReader::take(std::size_t count, const char* what) {
    need(count, what);
    std::span<const uint8_t> part = bytes_.subspan(pos_, count);
    pos_ += count;
    return part;
}

}  // namespace velmora::midi
