// What the host reports as the transport while it plays a song: the VstTimeInfo at a frame.
// The tempo and the time signature come from the song's tempo and time signature events; each
// holds from the sample its event falls on, so that a block that starts there (the render
// loop starts one at every such sample) reports it exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "host/vst_abi.h"
#include "tools/midi/song.h"

namespace velmora::render {

class Transport {
public:
    Transport(const midi::Song& song, int sampleRate);

    // `starting` marks the first block of the render, where the transport has just started.
    vsthost::VstTimeInfo at(int64_t frame, bool starting) const;

private:
    // The state from one tempo or time signature event on. SMPTE-timed files have no tempo
    // of their own and count as 120 BPM.
    struct Change {
        uint64_t tick = 0;
        int64_t frame = 0;
        double quarter = 0;     // musical position of the event, in quarter notes
        double tempo = 120;     // quarter notes per minute
        int numerator = 4;
        int denominator = 4;
        double barOrigin = 0;   // a bar starts here (the last time signature change)
    };

    int sampleRate_;
    std::vector<Change> changes_;  // by frame; the first at frame 0
};

}  // namespace velmora::render
