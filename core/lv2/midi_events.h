// The MIDI of one LV2 block as the plug-in object takes it today: the host's VST event list.
// The conversion from the atom sequence is this one function, so that the wrapper moves to
// another event type by changing it alone.
#pragma once

#include <cstdint>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "core/vst/aeffect.h"

namespace velmora::lv2 {

// A VstEvents record with room for a block's events, laid out as hosts lay it out.
struct MidiBlock {
    static constexpr int kCapacity = 4096;
    int32_t numEvents = 0;
    intptr_t reserved = 0;
    vst::VstEvent* events[kCapacity] = {};
    vst::VstMidiEvent storage[kCapacity] = {};

    const vst::VstEvents* list() const { return reinterpret_cast<const vst::VstEvents*>(this); }
};

// Fills block with the sequence's MIDI events of at most three bytes (system exclusive and
// longer messages are dropped), at their frames within the block, in sequence order; a
// full block drops the rest. Allocates nothing: safe on the audio thread.
void midiFromSequence(const LV2_Atom_Sequence* sequence, LV2_URID midiEvent, MidiBlock& block);

}  // namespace velmora::lv2
