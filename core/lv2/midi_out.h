// The MIDI output port's traffic: what the plug-in object sends its host from the editor (the
// on-screen keyboard's notes, the controllers of edited parameters) and the word that the
// state changed in a way the host cannot see in its ports (a sample loaded in the editor).
// The editor's thread hands both over; the audio thread writes them into the port's sequence
// at its next run.
#pragma once

#include <atomic>
#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "core/base/spsc_queue.h"

namespace velmora::lv2 {

struct MidiOutUrids {
    LV2_URID atomSequence, atomObject, midiEvent, stateChanged;
};

struct ShortMidi {
    uint8_t bytes[3];
};

class MidiOut {
public:
    static constexpr uint32_t kCapacity = 512;

    // The editor's thread (one producer). False when the queue is full: the message is lost.
    bool send(uint8_t status, uint8_t data1, uint8_t data2) { return queue_.push({{status, data1, data2}}); }
    // Any thread.
    void stateChanged() { stateChanged_.store(true, std::memory_order_release); }

    // The audio thread: a sequence in the host's buffer (its atom size the room the host
    // gave) with the waiting messages at frame 0, in the order sent, then a state:StateChanged
    // object when one is due. What does not fit waits for the next run. A null port keeps
    // everything waiting. No allocation, no lock.
    void write(LV2_Atom_Sequence* port, const MidiOutUrids& urids);

private:
    SpscQueue<ShortMidi, kCapacity> queue_;
    std::atomic<bool> stateChanged_{false};
};

}  // namespace velmora::lv2
