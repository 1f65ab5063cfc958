#include "tools/midi/song.h"

#include <algorithm>

namespace velmora::midi {

namespace {

// All events of the kind wanted, merged in time order (stable: track order, then file order).
std::vector<Event> merged(const File& file, bool channel) {
    std::vector<Event> events;
    for (const Track& track : file.tracks)
        for (const Event& event : track.events)
            if ((event.kind == EventKind::Channel) == channel) events.push_back(event);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    return events;
}

uint64_t lastEndTick(const File& file) {
    uint64_t end = 0;
    for (const Track& track : file.tracks) end = std::max(end, track.endTick);
    return end;
}

}  // namespace

Song::Song(const File& file)
    : division(file.division),
      events(merged(file, true)),
      timing(merged(file, false)),
      tempo(file.division, timing),
      endTick(lastEndTick(file)) {}

}  // namespace velmora::midi
