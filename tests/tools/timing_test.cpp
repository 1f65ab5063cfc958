// Song timing: tracks merged in time order, the tempo map turning ticks into frames, the
// transport a host reports, and the schedule the renderer plays from.
#include <gtest/gtest.h>

#include "tests/tools/test_support.h"
#include "tools/midi/song.h"
#include "tools/render/schedule.h"
#include "tools/render/transport.h"

namespace {

using namespace toolstest;
using velmora::midi::Division;
using velmora::midi::Event;
using velmora::midi::File;
using velmora::midi::Song;
using velmora::midi::TempoMap;

Division ppq(int ticks) {
    Division d;
    d.ticksPerQuarter = ticks;
    return d;
}

Division smpte(int fps, int ticksPerFrame) {
    Division d;
    d.kind = Division::Kind::Smpte;
    d.framesPerSecond = fps;
    d.ticksPerFrame = ticksPerFrame;
    return d;
}

// `frame` is where `tick` must fall at `rate` samples per second, given the tempo events in
// `tempi`.
struct FrameCase {
    const char* name;
    Division division;
    std::vector<Event> tempi;
    uint64_t tick;
    int rate;
    int64_t frame;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

// Without a tempo event a quarter lasts 0.5 s, so 480 ticks are 22050 samples at 44100. In "two
// changes" the first 96 ticks take 0.25 s (12000 samples) and the next 96 take 2 s (96000). SMPTE
// ticks have a fixed length: 25 * 40 = 1000 a second, whatever the tempo event says. The last case
// needs 128 bits because its product exceeds 64, while the quotient still fits in int64_t;
// doubling and adding 1000000 before the division rounds to nearest.
const FrameCase kFrames[] = {
    {"120 BPM by default", ppq(480), {}, 480, 44100, 22050},
    {"a tick rounds to the nearest frame", ppq(480), {}, 1, 44100, 46},  // 45.9375
    {"before a tempo change", ppq(480), {Event::tempo(960, 1000000)}, 960, 44100, 44100},
    {"after a tempo change", ppq(480), {Event::tempo(960, 1000000)}, 1440, 44100, 88200},
    {"two changes", ppq(96), {Event::tempo(0, 250000), Event::tempo(96, 2000000)}, 192, 48000, 12000 + 96000},
    {"of two changes at one tick the last counts", ppq(480), {Event::tempo(0, 1000000), Event::tempo(0, 250000)}, 480, 48000,
     12000},
    {"SMPTE 25 frames of 40 ticks", smpte(25, 40), {Event::tempo(0, 1000000)}, 1000, 44100, 44100},
    // 29.97 is 30000/1001 frames per second: 2997000 ticks of 1/100 frame are 999.999 s.
    {"SMPTE 29.97", smpte(29, 100), {}, 2997000, 48000, 47999952},
    {"far into a long song", ppq(1), {Event::tempo(0, 0xffffff)}, uint64_t(1) << 40, 384000,
     int64_t((((unsigned __int128)1 << 40) * 0xffffff * 384000 * 2 + 1000000) / 2000000)},
};

class TempoFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TempoFrames, LandOnTheNearestSample) {
    const FrameCase& c = GetParam();
    const TempoMap map(c.division, c.tempi);
    EXPECT_EQ(map.frameAt(c.tick, c.rate), c.frame);
}

// Names are reduced to letters, digits and underscores, as gtest requires, and must stay distinct
// after that.
INSTANTIATE_TEST_SUITE_P(Timing, TempoFrames, ::testing::ValuesIn(kFrames), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(Transport, ReportsTempoPositionAndBarFromTheSampleOfEachChange) {
    // 120 BPM for two beats (one second), then 60 BPM; 4/4 for one bar, then 3/4 from quarter
    // 4 (3 s), then 6/8 from quarter 10 (9 s).
    const File file = songWith({}, {Event::tempo(960, 1000000), Event::timeSignature(1920, 3, 2),
                                    Event::timeSignature(4800, 6, 3)}, 6000);
    // At 480 ticks per quarter the changes at ticks 960, 1920 and 4800 fall on quarters 2, 4 and
    // 10. The last argument of timeSignature is a power of two, so (6, 3) is 6/8. With 1000
    // samples per second below, one frame is a millisecond.
    const Song song(file);
    const velmora::render::Transport transport(song, 1000);
    struct Expected {
        int64_t frame;
        double tempo, quarter, barStart;
        int numerator, denominator;
    };
    // Frames 999 and 1000, 2999 and 3000, 8999 and 9000 lie on either side of a change, whose new
    // values must hold from its own frame on. Frame 12200 is 3.2 s after the 6/8 change, so at
    // quarter 13.2; a 6/8 bar is three quarters long, so the current one began at 13.
    const Expected cases[] = {
        {0, 120, 0, 0, 4, 4},      {500, 120, 1, 0, 4, 4},     {999, 120, 1.998, 0, 4, 4},
        {1000, 60, 2, 0, 4, 4},    {2999, 60, 3.999, 0, 4, 4}, {3000, 60, 4, 4, 3, 4},
        {5500, 60, 6.5, 4, 3, 4},  {6000, 60, 7, 7, 3, 4},     {8999, 60, 9.999, 7, 3, 4},
        {9000, 60, 10, 10, 6, 8},  {12200, 60, 13.2, 13, 6, 8},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        // The second argument is true for frame 0 alone, and the last check in the loop expects
        // the "transport changed" flag there and nowhere else.
        const vsthost::VstTimeInfo info = transport.at(c.frame, c.frame == 0);
        EXPECT_DOUBLE_EQ(info.samplePos, double(c.frame));
        EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0);
        EXPECT_DOUBLE_EQ(info.tempo, c.tempo);
        EXPECT_NEAR(info.ppqPos, c.quarter, 1e-9);
        EXPECT_NEAR(info.barStartPos, c.barStart, 1e-9);
        EXPECT_EQ(info.timeSigNumerator, c.numerator);
        EXPECT_EQ(info.timeSigDenominator, c.denominator);
        // Masking with the needed flags lets the transport set further ones without failing the
        // test.
        const int32_t needed = vsthost::kVstTempoValid | vsthost::kVstTransportPlaying | vsthost::kVstPpqPosValid;
        EXPECT_EQ(info.flags & needed, needed);
        EXPECT_EQ((info.flags & vsthost::kVstTransportChanged) != 0, c.frame == 0);
    }
}

TEST(Transport, TakesAChangeFromItsRoundedSample) {
    // A tempo change at tick 1 lies at 45.9375 samples; the block split there starts at 46,
    // which must already have the new tempo.
    const Song song(songWith({}, {Event::tempo(1, 1000000)}, 480));
    const velmora::render::Transport transport(song, 44100);
    EXPECT_DOUBLE_EQ(transport.at(45, false).tempo, 120.0);
    EXPECT_DOUBLE_EQ(transport.at(46, false).tempo, 60.0);
}

TEST(Transport, CountsSmpteTimeAt120Bpm) {
    File file = songWith({}, {Event::tempo(0, 1000000)}, 3000);
    // Replaces the 480 ticks per quarter that songWith() set. At 30 * 10 = 300 ticks a second the
    // 3000 ticks last 10 s. Frame 96000 is 2 s in, which is four quarters at 120 BPM; the tempo
    // event asking for 60 BPM must have no effect.
    file.division = smpte(30, 10);
    const Song song(file);
    const vsthost::VstTimeInfo info = velmora::render::Transport(song, 48000).at(96000, false);
    EXPECT_DOUBLE_EQ(info.tempo, 120.0);
    EXPECT_DOUBLE_EQ(info.ppqPos, 4.0);
}

TEST(Song, MergesTracksInTimeOrderKeepingTrackOrderAtOneTick) {
    File file = songWith({noteOn(0, 60), noteOn(480, 62), noteOff(960, 60)}, {Event::tempo(480, 1000000)}, 2000);
    // A third track, after the timing and note tracks of songWith(). It ends at 900, so the
    // expected song end of 2000 shows that the latest end wins.
    file.tracks.push_back({{noteOn(100, 71), noteOn(480, 70)}, 900});
    const Song song(file);
    std::vector<std::pair<uint64_t, int>> order;
    for (const Event& e : song.events) order.emplace_back(e.tick, e.data1);
    // Two tracks have a note at tick 480: key 62 comes first because its track stands before the
    // one with key 70.
    const std::vector<std::pair<uint64_t, int>> expected = {{0, 60}, {100, 71}, {480, 62}, {480, 70}, {960, 60}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(song.endTick, 2000u);
    // The tempo event is found in `timing` and is absent from the merged events above.
    ASSERT_EQ(song.timing.size(), 1u);
}

TEST(Schedule, PlacesMessagesReleasesHeldNotesAndMarksTempoChanges) {
    const File file = songWith(
        {noteOn(0, 60), noteOn(0, 64), noteOn(240, 64, 0), noteOn(480, 60), Event::channel(480, 0xc1, 3),
         noteOff(960, 60), Event::channel(960, 0xb0, 7, 90)},
        {Event::tempo(480, 1000000), Event::timeSignature(960, 3, 2)}, 1920);
    const Song song(file);

    // The last argument decides whether program changes are collected in `programs`; the schedule
    // built with false further down leaves that list empty.
    const velmora::render::Schedule followed = velmora::render::buildSchedule(song, 44100, true);
    // 120 BPM to tick 480 (0.5 s), then 60 BPM.
    EXPECT_EQ(followed.endFrame, 22050 + 3 * 44100);
    ASSERT_EQ(followed.programs.size(), 1u);
    EXPECT_EQ(followed.programs[0].frame, 22050);
    EXPECT_EQ(followed.programs[0].program, 3);
    // The time signature at tick 960 is listed beside the tempo change: it comes one quarter, now
    // 1 s or 44100 samples, after the first.
    EXPECT_EQ(followed.tempoChanges, (std::vector<int64_t>{22050, 22050 + 44100}));
    // Note 60 was started twice and ended once: one note-off at the end.
    EXPECT_EQ(followed.releasedAtEnd, 1);
    // Seven channel events less the program change, plus the one release added at the end.
    ASSERT_EQ(followed.messages.size(), 7u);
    const velmora::render::TimedMessage& last = followed.messages.back();
    EXPECT_EQ(last.frame, followed.endFrame);
    EXPECT_EQ(last.status, 0x80);
    // Key 64 needs no release, because its note-on with velocity 0 at tick 240 has already ended
    // it.
    EXPECT_EQ(last.data1, 60);
    EXPECT_EQ(followed.messages[2].frame, 11025);  // the note-on with velocity 0 is passed on as it is
    EXPECT_EQ(followed.messages[2].data2, 0);

    const velmora::render::Schedule ignored = velmora::render::buildSchedule(song, 44100, false);
    EXPECT_TRUE(ignored.programs.empty());
    EXPECT_EQ(ignored.messages.size(), 7u);  // the program change goes nowhere
}

}  // namespace
