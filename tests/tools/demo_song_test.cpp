// The demo song as a MIDI file: its length, its programs, and that its notes fit Velmora's
// nine voices with room for their releases.
#include <gtest/gtest.h>

#include <map>

#include "tools/demo/demo_song.h"
#include "tools/midi/smf_reader.h"
#include "tools/midi/smf_writer.h"
#include "tools/midi/song.h"

namespace {

using velmora::midi::Song;

TEST(DemoSong, LastsThirtyToSixtySeconds) {
    const Song song(velmora::demo::demoSong());
    const double seconds = song.tempo.secondsAt(song.endTick);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
}

TEST(DemoSong, PlaysEachFactoryProgramInTurnBeforeAnyNoteOfItsSection) {
    const Song song(velmora::demo::demoSong());
    std::vector<std::pair<uint64_t, int>> changes;
    for (const auto& e : song.events)
        if ((e.status & 0xf0) == 0xc0) changes.emplace_back(e.tick, e.data1);
    ASSERT_EQ(changes.size(), std::size(velmora::demo::kSectionPrograms));
    for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].second, velmora::demo::kSectionPrograms[i]);
    // Between a section's last note-off and the next program change there is at least half a
    // second, so that the releases have died away before the program changes.
    for (std::size_t i = 1; i < changes.size(); ++i) {
        uint64_t lastOff = 0;
        for (const auto& e : song.events)
            if (e.tick < changes[i].first && (e.status & 0xf0) == 0x80) lastOff = std::max(lastOff, e.tick);
        EXPECT_GE(song.tempo.secondsAt(changes[i].first) - song.tempo.secondsAt(lastOff), 0.5) << "section " << i;
    }
}

TEST(DemoSong, NeverHoldsMoreThanSixNotes) {
    const Song song(velmora::demo::demoSong());
    int held = 0, most = 0;
    for (const auto& e : song.events) {
        const int kind = e.status & 0xf0;
        if (kind == 0x90 && e.data2 > 0) most = std::max(most, ++held);
        if (kind == 0x80 || (kind == 0x90 && e.data2 == 0)) --held;
    }
    EXPECT_EQ(held, 0);
    EXPECT_LE(most, 6);
}

TEST(DemoSong, SurvivesWritingAndReadingBack) {
    const velmora::midi::File written = velmora::demo::demoSong();
    const velmora::midi::File read = velmora::midi::readSmf(velmora::midi::writeSmf(written));
    ASSERT_EQ(read.tracks.size(), written.tracks.size());
    for (std::size_t t = 0; t < read.tracks.size(); ++t) {
        ASSERT_EQ(read.tracks[t].events.size(), written.tracks[t].events.size());
        EXPECT_EQ(read.tracks[t].endTick, written.tracks[t].endTick);
        for (std::size_t i = 0; i < read.tracks[t].events.size(); ++i) {
            const auto& a = read.tracks[t].events[i];
            const auto& b = written.tracks[t].events[i];
            EXPECT_EQ(a.tick, b.tick);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.status, b.status);
            EXPECT_EQ(a.data1, b.data1);
            EXPECT_EQ(a.data2, b.data2);
            EXPECT_EQ(a.microsPerQuarter, b.microsPerQuarter);
        }
    }
}

}  // namespace
