// The MIDI of one LV2 block as the engine takes it: its own events (frame, bytes).
#pragma once

#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "performance/midi_event.h"
#include "performance/midi_input.h"

namespace velmora::lv2 {

// Room for as many events as the engine orders in one call.
struct MidiBlock {
    static constexpr int kCapacity = MidiInput::kMaxEventsPerCall;
    int count = 0;
    MidiEvent events[kCapacity] = {};
};

// Fills block with the sequence's MIDI events of at most three bytes (system exclusive and
// longer messages are dropped), at their frames within the block, in sequence order, from the
// `skip`-th such event on, as many as fit. True when more remain beyond a full block.
// Allocates nothing: safe on the audio thread.
bool midiFromSequence(const LV2_Atom_Sequence* sequence, LV2_URID midiEvent, MidiBlock& block, int skip = 0);

}  // namespace velmora::lv2
