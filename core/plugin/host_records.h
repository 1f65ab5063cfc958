// The host's event list and time information turned into the engine's own types.
#pragma once

#include "core/vst/aeffect.h"
#include "engine/transport.h"
#include "performance/midi_event.h"

namespace vst {

// Copies the MIDI events of list from entry `next` on into out, at most capacity of them, and
// moves `next` past the entries read; other event types are skipped.
int readMidiEvents(const VstEvents& list, int& next, velmora::MidiEvent* out, int capacity);

// What the host's time information tells of tempo, position and transport; false for none.
bool readTransport(const VstTimeInfo* info, velmora::Transport& out);

}  // namespace vst
