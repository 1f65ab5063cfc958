// One MIDI message at a frame of the block: what the engine takes, whatever the host's format.
#pragma once

#include <cstdint>

namespace velmora {

struct MidiEvent {
    int32_t frame;  // from the block's start, as the host gave it
    uint8_t bytes[3];
};

}  // namespace velmora
