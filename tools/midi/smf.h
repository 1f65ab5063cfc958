// A Standard MIDI File in memory: the header's format and time division, and per track the
// events that matter for playing it (channel messages, tempo, time signature) with absolute
// times in ticks. System exclusive data and the other meta events are not kept.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora::midi {

// How ticks turn into time: per quarter note (with the tempo map), or per SMPTE frame.
struct Division {
    enum class Kind { TicksPerQuarter, Smpte };
    Kind kind = Kind::TicksPerQuarter;
    int ticksPerQuarter = 480;  // Kind::TicksPerQuarter
    int framesPerSecond = 0;    // Kind::Smpte: 24, 25, 29 (29.97, drop-frame) or 30
    int ticksPerFrame = 0;      // Kind::Smpte
};

enum class EventKind : uint8_t { Channel, Tempo, TimeSignature };

struct Event {
    uint64_t tick = 0;
    EventKind kind = EventKind::Channel;
    // Channel: the status byte (with its channel) and one or two data bytes. Program change
    // (0xCn) and channel pressure (0xDn) have one; data2 is then 0.
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    // Tempo.
    uint32_t microsPerQuarter = 0;
    // TimeSignature: numerator and the power of two of the denominator (2 is x/4).
    uint8_t numerator = 0;
    uint8_t denominatorPower = 0;

    static Event channel(uint64_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0) {
        Event e;
        e.tick = tick;
        e.status = status;
        e.data1 = data1;
        e.data2 = data2;
        return e;
    }
    static Event tempo(uint64_t tick, uint32_t microsPerQuarter) {
        Event e;
        e.tick = tick;
        e.kind = EventKind::Tempo;
        e.microsPerQuarter = microsPerQuarter;
        return e;
    }
    static Event timeSignature(uint64_t tick, int numerator, int denominatorPower) {
        Event e;
        e.tick = tick;
        e.kind = EventKind::TimeSignature;
        e.numerator = static_cast<uint8_t>(numerator);
        e.denominatorPower = static_cast<uint8_t>(denominatorPower);
        return e;
    }
};

struct Track {
    std::vector<Event> events;  // in file order, ticks never falling
    uint64_t endTick = 0;       // the tick of the track's end-of-track event
};

struct File {
    int format = 1;  // 0 or 1
    Division division;
    std::vector<Track> tracks;
};

// Number of data bytes that follow a channel status byte (0x80 to 0xEF).
constexpr int channelDataBytes(uint8_t status) {
    const uint8_t kind = status & 0xf0;
    return (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
}

}  // namespace velmora::midi
