/*
 * Builds the complete file image in memory, then saves it in one go. writeSmf puts the header
 * first and asks trackBody for each track's bytes, which turns absolute ticks back into delta
 * times. Values are not validated on the way: numbers are cut to the width of their field, so the
 * File must already hold values that fit.
 */
#include "tools/midi/smf_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmora::midi {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Collects groups of seven bits from the lowest up, then writes them in reverse with the top bit
// set on all but the last: 200 splits into 0x48 and 0x01 and is written as 81 48. Zero still gives
// one byte, as the loop body runs before its test. The value must not exceed 0x0FFFFFFF, the most
// that four groups hold.
void putVarLength(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = value & 0x7f;
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 1) out.push_back(groups[--count] | 0x80);
    out.push_back(groups[0]);
}

// Delta times longer than a variable-length number holds are split with empty text events.
void putDelta(std::vector<uint8_t>& out, uint64_t delta) {
    constexpr uint64_t kLongest = 0x0fffffff;
    // A delta of 268435456 is written as the longest one, 268435455, with an empty text event, and
    // then a delta of 1 for the real event.
    while (delta > kLongest) {
        putVarLength(out, kLongest);
        out.insert(out.end(), {0xff, 0x01, 0x00});
        delta -= kLongest;
    }
    putVarLength(out, uint32_t(delta));
}

std::vector<uint8_t> trackBody(const Track& track) {
    std::vector<uint8_t> body;
    uint64_t tick = 0;
    for (const Event& event : track.events) {
        // The subtraction is unsigned, so the events must be in tick order; a falling tick would
        // wrap round to an enormous delta.
        putDelta(body, event.tick - tick);
        tick = event.tick;
        switch (event.kind) {
            case EventKind::Channel:
                body.push_back(event.status);
                body.push_back(event.data1);
                // Program change and channel pressure have a single data byte, so data2 is left
                // out for them.
                if (channelDataBytes(event.status) == 2) body.push_back(event.data2);
                break;
            case EventKind::Tempo:
                body.insert(body.end(), {0xff, 0x51, 0x03});
                body.push_back(uint8_t(event.microsPerQuarter >> 16));
                body.push_back(uint8_t(event.microsPerQuarter >> 8));
                body.push_back(uint8_t(event.microsPerQuarter));
                break;
            case EventKind::TimeSignature:
                // The last two data bytes are fixed, because an Event keeps only the numerator and
                // the denominator's power.
                body.insert(body.end(), {0xff, 0x58, 0x04, event.numerator, event.denominatorPower, 24, 8});
                break;
        }
    }
    // If the end tick lies before the last event, the track ends at that event, so the delta
    // cannot go below zero.
    putDelta(body, std::max(track.endTick, tick) - tick);
    body.insert(body.end(), {0xff, 0x2f, 0x00});
    return body;
}

}  // namespace

std::vector<uint8_t> writeSmf(const File& file) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, uint32_t(file.format));
    put16(out, uint32_t(file.tracks.size()));
    if (file.division.kind == Division::Kind::TicksPerQuarter) {
        // The top bit must stay clear, since it marks the SMPTE form; ticks per quarter note
        // therefore range up to 32767.
        put16(out, uint32_t(file.division.ticksPerQuarter) & 0x7fff);
    } else {
        // The frame rate is stored as a negative byte, so 25 becomes 0xE7, which also sets the top
        // bit that marks this form.
        out.push_back(uint8_t(-file.division.framesPerSecond));
        out.push_back(uint8_t(file.division.ticksPerFrame));
    }
    for (const Track& track : file.tracks) {
        // Built before the chunk header is written, because the length comes ahead of the data.
        const std::vector<uint8_t> body = trackBody(track);
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

void saveSmf(const File& file, const std::string& path) {
    // The bytes are made before the stream opens, as opening it empties an existing file.
    const std::vector<uint8_t> bytes = writeSmf(file);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (stream) stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a late write error sets the stream's state in time for the
    // check below.
    if (stream) stream.close();
    if (!stream) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace velmora::midi
