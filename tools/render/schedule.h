// A song laid out in sample frames at one sample rate: the MIDI messages the plug-in gets,
// the program changes the host carries out, and the frames where the tempo or the meter
// changes (where a block is cut short so that every block has one tempo).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/midi/song.h"

namespace velmora::render {

struct TimedMessage {
    int64_t frame = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct TimedProgram {
    int64_t frame = 0;
    int program = 0;  // 0-based, as in the Program Change message
};

struct Schedule {
    std::vector<TimedMessage> messages;   // by frame, in song order
    std::vector<TimedProgram> programs;   // by frame
    std::vector<int64_t> tempoChanges;    // frames where the tempo or the meter changes, rising
    int64_t endFrame = 0;                 // the song's end
    int releasedAtEnd = 0;                // notes the song left held, released at its end
};

// Program Change messages go into `programs` when `followProgramChanges` is set and are
// dropped otherwise; every other channel message goes to the plug-in. Each note still held at
// the song's end gets a note-off there.
Schedule buildSchedule(const midi::Song& song, int sampleRate, bool followProgramChanges);

}  // namespace velmora::render
