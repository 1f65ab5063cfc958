// Notes played on the on-screen keyboard, handed from the GUI thread to the audio thread,
// which drains the queue before each block.
#pragma once

#include <cstdint>

#include "core/base/spsc_queue.h"

namespace velmora {

struct KeyboardNote {
    int8_t note;
    int8_t velocity;  // 0 releases the note
};

using NoteQueue = SpscQueue<KeyboardNote, 256>;

}  // namespace velmora
