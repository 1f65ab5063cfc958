/*
 * Drains the queued short messages, then the pending state notice, into the host's sequence
 * buffer, leaving what finds no room for a later call.
 */
#include "core/lv2/midi_out.h"

#include <lv2/atom/util.h>

namespace velmora::lv2 {

void MidiOut::write(LV2_Atom_Sequence* port, const MidiOutUrids& urids) {
    if (!port) return;
    // Read before the lines below replace atom.size with the size of an empty sequence; the append
    // calls need the host's original room as their limit.
    const uint32_t capacity = port->atom.size;
    if (capacity < sizeof(LV2_Atom_Sequence_Body)) return;
    port->atom.type = urids.atomSequence;
    port->atom.size = sizeof(LV2_Atom_Sequence_Body);
    port->body.unit = 0;
    port->body.pad = 0;

    struct {
        LV2_Atom_Event head;
        uint8_t bytes[3];
    } midi{};
    midi.head.time.frames = 0;
    midi.head.body.type = urids.midiEvent;
    ShortMidi m;
    while (queue_.peek(m)) {
        // Channel messages of one data byte (program change, channel pressure) are two bytes long.
        const uint8_t kind = m.bytes[0] & 0xF0;
        midi.head.body.size = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
        for (int b = 0; b < 3; ++b) midi.bytes[b] = m.bytes[b];
        // The message is only peeked until it is written, so a full buffer loses nothing;
        // returning here also leaves the state flag set.
        if (!lv2_atom_sequence_append_event(port, capacity, &midi.head)) return;
        queue_.pop(m);
    }

    if (!stateChanged_.exchange(false, std::memory_order_acq_rel)) return;
    struct {
        LV2_Atom_Event head;
        LV2_Atom_Object_Body object;
    } changed{};
    changed.head.time.frames = 0;
    changed.head.body.type = urids.atomObject;
    changed.head.body.size = sizeof(LV2_Atom_Object_Body);
    changed.object.id = 0;
    changed.object.otype = urids.stateChanged;
    if (!lv2_atom_sequence_append_event(port, capacity, &changed.head)) stateChanged();  // next run
}

}  // namespace velmora::lv2
