/*
 * Copies the short MIDI messages of an LV2 sequence into a fixed block, and lets a caller page
 * through a longer sequence by raising skip by the count it got.
 */
#include "core/lv2/midi_events.h"

#include <lv2/atom/util.h>

namespace velmora::lv2 {

bool midiFromSequence(const LV2_Atom_Sequence* sequence, LV2_URID midiEvent, MidiBlock& block, int skip) {
    block.count = 0;
    if (!sequence) return false;
    int seen = 0;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, ev) {
        if (ev->body.type != midiEvent || ev->body.size == 0 || ev->body.size > 3) continue;
        const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&ev->body));
        if ((bytes[0] & 0x80) == 0 || bytes[0] == 0xF0) continue;  // no status byte, or system exclusive
        if (seen++ < skip) continue;
        // Tested after the filters, so true means that at least one more acceptable event is
        // waiting.
        if (block.count == MidiBlock::kCapacity) return true;
        MidiEvent& m = block.events[block.count++];
        m = {int32_t(ev->time.frames), {0, 0, 0}};
        for (uint32_t k = 0; k < ev->body.size; ++k) m.bytes[k] = bytes[k];
    }
    return false;
}

}  // namespace velmora::lv2
