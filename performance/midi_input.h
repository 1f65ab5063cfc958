// MIDI of one block turned into voice actions: events in frame order, note-ons before the other
// events of the same frame, and a bounded amount of work whatever the host sends. Events are
// taken in list order: one whose frame is earlier than the one before it is raised to that
// frame, so that a host that breaks the order cannot put a note-off before its note-on.
#pragma once

#include <cstdint>

#include "performance/midi_event.h"
#include "performance/voice_actions.h"

namespace velmora {

class MidiInput {
public:
    // At most this many events of one call are ordered and handled.
    static constexpr int kMaxEventsPerCall = 4096;

    // Handles a block's events: the first kMaxEventsPerCall in order, the rest of a longer list
    // only where they end notes, in list order, so that no note hangs.
    void handle(const MidiEvent* events, int count, VoiceActions& to);
    // Handles only the events that end notes, in list order: the tail of a host's list that is
    // longer than one call takes, after handle() of the same block.
    void handleNoteEnds(const MidiEvent* events, int count, VoiceActions& to);

    // Offsets are kept as the host gave them, only never negative; the block that renders them
    // clamps them into its frames.
    static int clampOffset(int offset) { return offset < 0 ? 0 : offset; }

    // While the hold pedal holds notes, its release ends notes too, in a list too long as well.
    bool pedalEndsNotes = false;

private:
    struct Pending {
        int32_t delta;
        int32_t group;  // 0 note-ons, in list order; 1 everything else, in reverse list order
        int32_t key;
        const MidiEvent* event;
    };
    bool endsNotes(const MidiEvent& event) const;
    static void dispatch(const MidiEvent& event, int offset, VoiceActions& to);
    // The event's offset, never earlier than the one of the event listed before it.
    int32_t raised(const MidiEvent& event);

    Pending order_[kMaxEventsPerCall];
    int32_t latest_ = 0;  // the offset of the block's last event so far
};

}  // namespace velmora
