// Turns MIDI ticks into time: through the tempo changes for files timed in ticks per quarter
// note, or at the fixed SMPTE rate. Times are exact to the tick; frame positions are the
// nearest sample.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/midi/smf.h"

namespace velmora::midi {

class TempoMap {
public:
    static constexpr uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 BPM until told otherwise

    // `changes` in time order; of several changes at one tick the last counts. Only Tempo
    // events are read.
    TempoMap(const Division& division, const std::vector<Event>& changes);

    double secondsAt(uint64_t tick) const;
    // The sample nearest the tick at `sampleRate`, saturating at INT64_MAX.
    int64_t frameAt(uint64_t tick, int sampleRate) const;

    // For SMPTE-timed files, whose ticks count time, not beats.
    bool smpte() const { return smpte_; }

private:
    struct Segment {
        uint64_t tick;
        uint32_t unitsPerTick;      // microseconds per quarter note, or the SMPTE rate's denominator
        unsigned __int128 startUnits;  // time at `tick`, in units
    };
    const Segment& segmentForTick(uint64_t tick) const;
    unsigned __int128 unitsAt(uint64_t tick) const;

    bool smpte_;
    uint64_t unitsPerSecond_;  // time units per second: ticks per quarter × 10^6, or SMPTE ticks per second × denominator
    std::vector<Segment> segments_;
};

}  // namespace velmora::midi
