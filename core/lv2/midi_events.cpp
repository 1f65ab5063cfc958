#include "core/lv2/midi_events.h"

#include <cstddef>

#include <lv2/atom/util.h>

namespace velmora::lv2 {

static_assert(offsetof(MidiBlock, events) == offsetof(vst::VstEvents, events),
              "MidiBlock must read as a VstEvents record");

void midiFromSequence(const LV2_Atom_Sequence* sequence, LV2_URID midiEvent, MidiBlock& block) {
    block.numEvents = 0;
    if (!sequence) return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, ev) {
        if (ev->body.type != midiEvent || ev->body.size == 0 || ev->body.size > 3) continue;
        if (block.numEvents == MidiBlock::kCapacity) break;
        const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&ev->body));
        if ((bytes[0] & 0x80) == 0 || bytes[0] == 0xF0) continue;  // no status byte, or system exclusive
        vst::VstMidiEvent& m = block.storage[block.numEvents];
        m = {};
        m.type = vst::kVstMidiType;
        m.byteSize = int32_t(sizeof(vst::VstMidiEvent) - 2 * sizeof(int32_t));
        m.deltaFrames = int32_t(ev->time.frames);
        for (uint32_t k = 0; k < ev->body.size; ++k) m.midiData[k] = char(bytes[k]);
        block.events[block.numEvents++] = reinterpret_cast<vst::VstEvent*>(&m);
    }
}

}  // namespace velmora::lv2
