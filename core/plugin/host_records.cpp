/*
 * Converts host events and time information into the engine's types.
 */
#include "core/plugin/host_records.h"

namespace vst {

int readMidiEvents(const VstEvents& list, int& next, velmora::MidiEvent* out, int capacity) {
    int n = 0;
    // Stops when out is full, with next at the first unread entry: three MIDI events and capacity
    // 2 give 2, then 1 on the next call.
    for (; next < list.numEvents && n < capacity; ++next) {
        const VstEvent* e = list.events[next];
        if (!e || e->type != kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(e);
        out[n++] = velmora::MidiEvent{midi->deltaFrames,
                    {uint8_t(midi->midiData[0]), uint8_t(midi->midiData[1]), uint8_t(midi->midiData[2])}};
    }
    return n;
}

bool readTransport(const VstTimeInfo* info, velmora::Transport& out) {
    if (!info) return false;
    out = velmora::Transport{};
    out.tempoKnown = (info->flags & kVstTempoValid) != 0;
    // Copied even when its flag is clear, so check tempoKnown before using it.
    out.tempo = info->tempo;
    out.positionKnown = (info->flags & kVstPpqPosValid) != 0;
    out.quarterNotes = info->ppqPos;
    out.playing = (info->flags & kVstTransportPlaying) != 0;
    return true;
}

}  // namespace vst
