/*
 * Turns the bytes of a MIDI file into a File, working from the outside in. loadSmf reads a regular
 * file into memory and hands it to readSmf, which checks the header and then walks the chunks.
 * Each track chunk goes to readTrack with its own ByteReader, limited to that chunk, so a damaged
 * track cannot read into the next one. The readers carry their base offset, so errors in nested
 * parts still give positions in the whole file. The first error ends the load by an exception, and
 * no partial File is returned.
 */
#include "tools/midi/smf_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tools/midi/byte_reader.h"

namespace velmora::midi {

namespace {

constexpr uint8_t kMeta = 0xff;
constexpr uint8_t kSysex = 0xf0;
constexpr uint8_t kSysexContinuation = 0xf7;
constexpr uint8_t kMetaEndOfTrack = 0x2f;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

std::string hexByte(uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

// The id must hold at least four bytes, as nothing is checked here; callers make sure of that
// first.
bool hasId(std::span<const uint8_t> id, const char* expected) {
    return std::memcmp(id.data(), expected, 4) == 0;
}

// The top bit of the 16-bit field selects the form. When it is clear, the whole value is ticks per
// quarter note, so 0x01E0 is 480. When it is set, the high byte is the negative frame rate and the
// low byte the ticks per frame.
Division readDivision(ByteReader& in) {
    const std::size_t at = in.offset();
    const uint16_t raw = in.u16("the time division");
    Division division;
    if ((raw & 0x8000) == 0) {
        if (raw == 0) in.failAt(at, "the time division is 0 ticks per quarter note");
        division.ticksPerQuarter = raw;
        return division;
    }
    // The high byte is a signed number: 0xE728 has 0xE7, which is -25 and so 25 frames per second,
    // with 0x28 = 40 ticks per frame.
    const int fps = -static_cast<int8_t>(raw >> 8);
    if (fps != 24 && fps != 25 && fps != 29 && fps != 30)
        in.failAt(at, "the SMPTE time division has " + std::to_string(fps) +
                          " frames per second (24, 25, 29 or 30 are possible)");
    if ((raw & 0xff) == 0) in.failAt(at, "the SMPTE time division has 0 ticks per frame");
    division.kind = Division::Kind::Smpte;
    division.framesPerSecond = fps;
    division.ticksPerFrame = raw & 0xff;
    return division;
}

// Called with the 0xFF status byte already consumed. Tempo and time signature events are added to
// the track, and an end-of-track event sets the end tick and tells the caller's loop to stop.
void readMeta(ByteReader& in, uint64_t tick, Track& track, bool& ended) {
    // Steps back over the status byte, so that errors point at the start of the event.
    const std::size_t at = in.offset() - 1;
    const uint8_t type = in.u8("a meta event");
    const uint32_t length = in.varLength("the length of a meta event");
    // The data is taken before the type is looked at, so events of unknown types are skipped by
    // their length.
    std::span<const uint8_t> data = in.take(length, "a meta event");
    switch (type) {
        case kMetaEndOfTrack:
            track.endTick = tick;
            ended = true;
            break;
        case kMetaTempo: {
            if (length != 3)
                in.failAt(at, "a tempo event has " + std::to_string(length) + " data bytes instead of 3");
            // Three bytes, highest first: 07 A1 20 gives 500000 microseconds per quarter note,
            // which is 120 beats per minute.
            const uint32_t micros = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
            if (micros == 0) in.failAt(at, "a tempo event sets 0 microseconds per quarter note");
            track.events.push_back(Event::tempo(tick, micros));
            break;
        }
        case kMetaTimeSignature: {
            if (length != 4)
                in.failAt(at, "a time signature has " + std::to_string(length) + " data bytes instead of 4");
            if (data[0] == 0) in.failAt(at, "a time signature has 0 beats per bar");
            // A power of 6 is a denominator of 64, the largest accepted.
            if (data[1] > 6)
                in.failAt(at, "a time signature's denominator is 2 to the power " + std::to_string(data[1]));
            track.events.push_back(Event::timeSignature(tick, data[0], data[1]));
            break;
        }
        default:
            break;  // names, texts, markers, key signatures: not needed to play the file
    }
}

// Reads pairs of delta time and event until the end-of-track event. Deltas are unsigned and added
// to a 64-bit tick, so the event ticks never fall, as Track requires.
Track readTrack(std::span<const uint8_t> body, std::size_t base, const std::string& name) {
    ByteReader in(body, name, base);
    Track track;
    uint64_t tick = 0;
    // Zero means that no channel message has come yet; it cannot be mistaken for a status, since
    // those have the top bit set.
    uint8_t running = 0;  // last channel status, for running status
    bool ended = false;
    while (!ended) {
        if (in.atEnd()) in.fail(name + " ends without its end-of-track event");
        tick += in.varLength("the delta time of an event");
        const std::size_t at = in.offset();
        // Only peeked at, because under running status this byte is data and must still be there
        // for the channel message code to read. After 90 3C 40, the bytes 00 3E 40 are a delta of
        // 0 and another 0x90 message with data 3E 40.
        uint8_t status = in.peek("an event");
        if (status & 0x80) {
            in.u8("an event");
        } else if (running != 0) {
            status = running;  // running status: the byte is the first data byte
        } else {
            in.failAt(at, "the data byte " + hexByte(status) + " in " + name +
                              " has no status byte before it");
        }

        if (status == kMeta) {
            readMeta(in, tick, track, ended);
        } else if (status == kSysex || status == kSysexContinuation) {
            // Both kinds carry a length, so their data can be stepped over unread; the delta time
            // before them still counts.
            const uint32_t length = in.varLength("the length of a system exclusive event");
            in.take(length, "a system exclusive event");
        } else if (status >= 0xf0) {
            in.failAt(at, "the status byte " + hexByte(status) + " is not allowed in a MIDI file");
        } else {
            // Only channel statuses, 0x80 to 0xEF, reach this branch, so a meta or system
            // exclusive status is never repeated as running status.
            running = status;
            uint8_t data[2] = {0, 0};
            for (int i = 0; i < channelDataBytes(status); ++i) {
                // Noted before the read, so that an error points at the offending byte and not at
                // the one after it.
                const std::size_t dataAt = in.offset();
                data[i] = in.u8("a channel message");
                if (data[i] & 0x80)
                    in.failAt(dataAt, "a channel message with status " + hexByte(status) +
                                          " has the byte " + hexByte(data[i]) + " where a data byte belongs");
            }
            track.events.push_back(Event::channel(tick, status, data[0], data[1]));
        }
    }
    return track;  // bytes after the end-of-track event are ignored
}

}  // namespace

// Expects the "MThd" chunk first, then reads chunks until the announced number of tracks is found.
// Anything after the last of them is left unread.
File readSmf(std::span<const uint8_t> bytes) {
    ByteReader in(bytes, "the file");
    // The size is tested first, since hasId compares four bytes without a check; an empty or tiny
    // file ends here too.
    if (bytes.size() < 4 || !hasId(bytes.first(4), "MThd"))
        in.fail("this is not a Standard MIDI File: it does not start with \"MThd\"");
    in.take(4, "the header");
    const uint32_t headerLength = in.u32("the header");
    if (headerLength < 6) in.fail("the header is " + std::to_string(headerLength) + " bytes long, less than 6");
    // The header gets its own reader, with base 8 for the four id bytes and four length bytes
    // before it. A header longer than 6 bytes is accepted: the outer reader has already moved past
    // all of it, and the extra bytes are ignored.
    ByteReader header(in.take(headerLength, "the header"), "the header", 8);

    File file;
    const std::size_t formatAt = header.offset();
    const uint16_t format = header.u16("the header");
    if (format == 2) header.failAt(formatAt, "format 2 (independent sequences) is not supported");
    if (format > 2) header.failAt(formatAt, "format " + std::to_string(format) + " is not a MIDI file format");
    file.format = format;
    const uint16_t trackCount = header.u16("the header");
    if (trackCount == 0) header.fail("the header announces no tracks");
    file.division = readDivision(header);

    // Counts the tracks read, not the chunks, so a skipped chunk does not use up one of the
    // announced tracks.
    while (file.tracks.size() < trackCount) {
        const std::string name = "track " + std::to_string(file.tracks.size() + 1);
        if (in.atEnd())
            in.fail("the file ends after " + std::to_string(file.tracks.size()) + " of " +
                    std::to_string(trackCount) + " tracks");
        const std::size_t chunkAt = in.offset();
        std::span<const uint8_t> id = in.take(4, "a chunk header");
        const uint32_t length = in.u32("a chunk header");
        // Checked ahead of take() so that the message gives both sizes and points at the chunk's
        // start.
        if (length > in.remaining())
            in.failAt(chunkAt, "a chunk claims " + std::to_string(length) + " bytes but only " +
                                   std::to_string(in.remaining()) + " follow");
        const std::size_t bodyAt = in.offset();
        std::span<const uint8_t> body = in.take(length, "a chunk");
        if (!hasId(id, "MTrk")) continue;  // chunks of unknown types are skipped
        file.tracks.push_back(readTrack(body, bodyAt, name));
    }
    return file;
}

namespace {

// Reads errno at once; in a throw expression this happens before unwinding closes the descriptor,
// which could change errno.
std::runtime_error systemError(const char* what) { return std::runtime_error(std::string(what) + std::strerror(errno)); }

// Closes the descriptor when the load leaves, by return or by throw.
struct Descriptor {
    // Owned by this object, so it must not be copied: each copy would close the same descriptor.
    int fd;
    ~Descriptor() { ::close(fd); }
};

}  // namespace

// Opened without blocking and refused unless it is a regular file, so a FIFO cannot hold the
// open and a device such as /dev/zero is never read as an endless file; the file's size at
// the open bounds what is read.
File loadSmf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw systemError("cannot open it: ");
    // Made only after the open has succeeded, so the destructor never gets a negative descriptor.
    const Descriptor file{fd};
    struct stat info;
    // Asks about the open descriptor and not the path, so the file that is checked is the one that
    // is read.
    if (fstat(fd, &info) != 0) throw systemError("cannot read it: ");
    if (S_ISDIR(info.st_mode)) throw std::runtime_error("this is a folder, not a MIDI file");
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("this is not a regular file, not a MIDI file");
    std::vector<uint8_t> bytes(size_t(info.st_size));
    size_t held = 0;
    while (held < bytes.size()) {
        // A read may return fewer bytes than asked for, so the loop carries on from what is held;
        // a read interrupted by a signal is tried again.
        const ssize_t n = ::read(fd, bytes.data() + held, bytes.size() - held);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw systemError("cannot read it: ");
        if (n == 0) break;  // the file shrank since the open
        held += size_t(n);
    }
    // Drops the unfilled tail when the file came up short, so that the parser does not take its
    // zeros for file data.
    bytes.resize(held);
    return readSmf(bytes);
}

}  // namespace velmora::midi
