#include "tools/midi/tempo_map.h"

#include <algorithm>
#include <limits>

namespace velmora::midi {

// Time is counted in units of 1 / unitsPerSecond_ seconds, chosen so that every tick is a
// whole number of units: for ticks per quarter, a tick at m microseconds per quarter is m
// units of 1 / (ticks per quarter × 10^6) s; for SMPTE, 29.97 frames per second is
// 30000 / 1001, so a tick is 1001 units of 1 / (30000 × ticks per frame) s.
TempoMap::TempoMap(const Division& division, const std::vector<Event>& changes)
    : smpte_(division.kind == Division::Kind::Smpte) {
    if (smpte_) {
        const bool dropFrame = division.framesPerSecond == 29;
        unitsPerSecond_ = uint64_t(dropFrame ? 30000 : division.framesPerSecond) * division.ticksPerFrame;
        segments_.push_back({0, dropFrame ? 1001u : 1u, 0});
        return;
    }
    unitsPerSecond_ = uint64_t(division.ticksPerQuarter) * 1000000u;
    segments_.push_back({0, kDefaultMicrosPerQuarter, 0});
    for (const Event& change : changes) {
        if (change.kind != EventKind::Tempo) continue;
        Segment& last = segments_.back();
        if (change.tick == last.tick) {
            last.unitsPerTick = change.microsPerQuarter;
            continue;
        }
        const unsigned __int128 start = last.startUnits + (unsigned __int128)(change.tick - last.tick) * last.unitsPerTick;
        segments_.push_back({change.tick, change.microsPerQuarter, start});
    }
}

const TempoMap::Segment& TempoMap::segmentForTick(uint64_t tick) const {
    auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                  [](uint64_t t, const Segment& s) { return t < s.tick; });
    return *(after - 1);
}

unsigned __int128 TempoMap::unitsAt(uint64_t tick) const {
    const Segment& s = segmentForTick(tick);
    return s.startUnits + (unsigned __int128)(tick - s.tick) * s.unitsPerTick;
}

double TempoMap::secondsAt(uint64_t tick) const { return double(unitsAt(tick)) / double(unitsPerSecond_); }

int64_t TempoMap::frameAt(uint64_t tick, int sampleRate) const {
    // Rounded to the nearest frame: (2 × units × rate + unitsPerSecond) / (2 × unitsPerSecond).
    const unsigned __int128 numerator = unitsAt(tick) * (unsigned __int128)sampleRate * 2u + unitsPerSecond_;
    const unsigned __int128 frame = numerator / ((unsigned __int128)unitsPerSecond_ * 2u);
    constexpr auto kLargest = (unsigned __int128)std::numeric_limits<int64_t>::max();
    return frame > kLargest ? std::numeric_limits<int64_t>::max() : int64_t(frame);
}

}  // namespace velmora::midi
