/*
 * Turns ticks into frames in two passes: channel events become messages or program changes, then
 * timing events become block boundaries. Nothing is sorted, so the order of the lists is that of
 * the song's events. Between the passes, notes still counted as held get their note-offs, appended
 * after all other messages.
 */
#include "tools/render/schedule.h"

#include <array>

namespace velmora::render {

namespace {

// Counts held notes per channel and key; a repeated note-on needs as many note-offs.
class HeldNotes {
public:
    // A note-on with velocity 0 counts as a note-off. A stray note-off leaves the count at zero,
    // and other kinds of message change nothing. Two note-ons for key 60 and one note-off leave 1,
    // so one release follows.
    void track(uint8_t status, uint8_t key, uint8_t velocity) {
        const int kind = status & 0xf0;
        int& count = held_[status & 0x0f][key & 0x7f];
        if (kind == 0x90 && velocity > 0) {
            ++count;
        } else if ((kind == 0x80 || kind == 0x90) && count > 0) {
            --count;
        }
    }

    int releaseAll(int64_t frame, std::vector<TimedMessage>& out) {
        int released = 0;
        for (int channel = 0; channel < 16; ++channel)
            for (int key = 0; key < 128; ++key)
                for (; held_[channel][key] > 0; --held_[channel][key], ++released)
                    out.push_back({frame, uint8_t(0x80 | channel), uint8_t(key), 0});
        return released;
    }

private:
    std::array<std::array<int, 128>, 16> held_{};
};

}  // namespace

Schedule buildSchedule(const midi::Song& song, int sampleRate, bool followProgramChanges) {
    Schedule schedule;
    HeldNotes held;
    for (const midi::Event& event : song.events) {
        const int64_t frame = song.tempo.frameAt(event.tick, sampleRate);
        if ((event.status & 0xf0) == 0xc0) {
            if (followProgramChanges) schedule.programs.push_back({frame, event.data1});
            continue;
        }
        held.track(event.status, event.data1, event.data2);
        schedule.messages.push_back({frame, event.status, event.data1, event.data2});
    }
    schedule.endFrame = song.tempo.frameAt(song.endTick, sampleRate);
    schedule.releasedAtEnd = held.releaseAll(schedule.endFrame, schedule.messages);

    for (const midi::Event& change : song.timing) {
        const int64_t frame = song.tempo.frameAt(change.tick, sampleRate);
        // A tempo and a meter change on the same frame need just one boundary; comparing with the
        // last entry is enough while frames rise.
        if (schedule.tempoChanges.empty() || schedule.tempoChanges.back() != frame)
            schedule.tempoChanges.push_back(frame);
    }
    return schedule;
}

}  // namespace velmora::render
