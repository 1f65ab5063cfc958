// All tracks of a MIDI file merged into one time-ordered list, with the tempo map built from
// their tempo events, and the song's end.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/midi/smf.h"
#include "tools/midi/tempo_map.h"

namespace velmora::midi {

struct Song {
    explicit Song(const File& file);

    Division division;
    // Channel messages of all tracks by time; events at the same tick keep the order of their
    // tracks in the file, and within a track their file order.
    std::vector<Event> events;
    // Tempo and time signature events of all tracks by time.
    std::vector<Event> timing;
    TempoMap tempo;
    // The latest end-of-track tick of any track: the song lasts until then.
    uint64_t endTick = 0;
};

}  // namespace velmora::midi
