/*
 * Orders a block's MIDI events by frame and passes them to VoiceActions as notes, controllers,
 * aftertouch and pitch bend. Each event's offset is raised to the latest one so far, the events
 * are sorted through the member array order_, and then dispatched one by one. What exceeds the
 * array is filtered down to note ends, continuing from the same latest_ offset, so the tail must
 * follow handle() of its own block.
 */
#include "performance/midi_input.h"

#include <algorithm>

#include "performance/controller_map.h"
#include "performance/modulation_matrix.h"

namespace velmora {

namespace {

constexpr double kControllerScale = 1.0 / 127.0;
constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

bool isNoteOn(const MidiEvent& e) { return (e.bytes[0] & 0xF0) == 0x90 && (e.bytes[2] & 0x7F) != 0; }

}  // namespace

// A note-off (or a note-on of velocity 0), all notes off or all sound off, and the hold
// pedal's release while it holds notes.
bool MidiInput::endsNotes(const MidiEvent& e) const {
    const int status = e.bytes[0] & 0xF0;
    const int d1 = e.bytes[1] & 0x7F;
    return status == 0x80 || (status == 0x90 && (e.bytes[2] & 0x7F) == 0) ||
           (status == 0xB0 && (d1 == kAllNotesOff || d1 == kAllSoundOff)) ||
           (pedalEndsNotes && status == 0xB0 && d1 == kSustainController && (e.bytes[2] & 0x7F) < 64);
}

void MidiInput::handle(const MidiEvent* events, int count, VoiceActions& to) {
    if (!events || count <= 0) return;
    const int total = std::min(count, kMaxEventsPerCall);
    latest_ = 0;
    for (int i = 0; i < total; ++i) {
        const bool on = isNoteOn(events[i]);
        // Negating the index reverses list order for everything but note-ons. Keys differ within a
        // group, so the order is fully determined although std::sort is not stable.
        order_[i] = {raised(events[i]), on ? 0 : 1, on ? i : -i, &events[i]};
    }
    std::sort(order_, order_ + total, [](const Pending& a, const Pending& b) {
        if (a.delta != b.delta) return a.delta < b.delta;
        if (a.group != b.group) return a.group < b.group;
        return a.key < b.key;
    });
    for (int k = 0; k < total; ++k) dispatch(*order_[k].event, order_[k].delta, to);
    handleNoteEnds(events + total, count - total, to);
}

void MidiInput::handleNoteEnds(const MidiEvent* events, int count, VoiceActions& to) {
    for (int i = 0; events && i < count; ++i) {
        // Raised before the filter, so that skipped events still move the offset forward for those
        // after them.
        const int32_t offset = raised(events[i]);
        if (endsNotes(events[i])) dispatch(events[i], offset, to);
    }
}

int32_t MidiInput::raised(const MidiEvent& event) {
    // Frames 10, 5, 20 become 10, 10, 20.
    latest_ = std::max(latest_, int32_t(clampOffset(event.frame)));
    return latest_;
}

void MidiInput::dispatch(const MidiEvent& e, int offset, VoiceActions& to) {
    const int status = e.bytes[0] & 0xF0;
    const int d1 = e.bytes[1] & 0x7F, d2 = e.bytes[2] & 0x7F;
    switch (status) {
        case 0x80: to.noteOff(d1, offset); break;
        case 0x90:
            if (d2 > 0)
                to.noteOn(d1, d2, offset);
            else
                to.noteOff(d1, offset);
            break;
        case 0xA0: to.setSource(kSrcPolyAftertouch, d2 * kControllerScale); break;
        case 0xB0:
            if (d1 == kAllNotesOff)
                to.allNotesOff(offset);
            else
                to.controlChange(d1, d2, offset);
            break;
        case 0xD0: to.setSource(kSrcMonoAftertouch, d1 * kControllerScale); break;
        // The centre (64, 0) gives 0; the ends give -8192 and 8191.
        case 0xE0: to.pitchBend((d2 - 64) * 128 + d1); break;
        default: break;
    }
}

}  // namespace velmora
