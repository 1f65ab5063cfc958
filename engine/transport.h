// The host's tempo and song position, as far as the host tells them.
#pragma once

namespace velmora {

struct Transport {
    bool tempoKnown = false;
    double tempo = 0.0;  // beats per minute
    bool positionKnown = false;
    double quarterNotes = 0.0;  // the block's start, in quarter notes from the song's start
    bool playing = false;
};

}  // namespace velmora
