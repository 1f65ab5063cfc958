// The Standard MIDI File reader on small files built byte by byte: what it keeps from valid
// files, and the message it gives for every kind of broken one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <stdexcept>

#include "tests/tools/smf_bytes.h"
#include "tests/tools/test_support.h"
#include "tools/midi/smf_reader.h"

namespace {

using namespace toolstest;
using velmora::midi::Event;
using velmora::midi::EventKind;
using velmora::midi::File;
using velmora::midi::readSmf;
using velmora::midi::SmfError;

// One event as the test expects it: tick, kind, and status/data or tempo.
struct Expected {
    uint64_t tick;
    EventKind kind;
    int status, data1, data2;  // Channel; for Tempo, status holds microseconds per quarter
};

// One readable file and what its last track must hold. Earlier tracks are not compared, so "two
// tracks" checks the events of the second one only.
struct ValidCase {
    const char* name;
    Bytes file;
    std::vector<Expected> events;  // of the last track
    uint64_t endTick;              // of the last track
};

void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }

// Delta times are variable-length numbers, seven bits a byte with the high bit set on all but the
// last: 0x83 0x60 is 3 * 128 + 96 = 480 ticks. Skipped events still move time on: the system
// exclusive case has deltas 0, 2 and 3, so its note lies at tick 5. The end-of-track event has
// delta 0, so endTick equals the tick of the event before it.
const ValidCase kValid[] = {
    {"one note", header(0, 1) + track(bytes({0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0})),
     {{0, EventKind::Channel, 0x90, 60, 100}, {480, EventKind::Channel, 0x80, 60, 0}}, 480},
    {"running status", header(0, 1) + track(bytes({0x00, 0x91, 60, 100, 0x10, 62, 90, 0x10, 60, 0})),
     {{0, EventKind::Channel, 0x91, 60, 100}, {16, EventKind::Channel, 0x91, 62, 90}, {32, EventKind::Channel, 0x91, 60, 0}},
     32},
    {"running status carries across a meta event",
     header(0, 1) + track(bytes({0x00, 0xb0, 7, 100, 0x00, 0xff, 0x01, 0x01, 'x', 0x05, 10, 64})),
     {{0, EventKind::Channel, 0xb0, 7, 100}, {5, EventKind::Channel, 0xb0, 10, 64}}, 5},
    {"one-data-byte messages, with running status",
     header(0, 1) + track(bytes({0x00, 0xc2, 5, 0x00, 0xd2, 40, 0x01, 41, 0x00, 0xa2, 60, 70, 0x00, 0xe2, 0, 64})),
     {{0, EventKind::Channel, 0xc2, 5, 0}, {0, EventKind::Channel, 0xd2, 40, 0}, {1, EventKind::Channel, 0xd2, 41, 0},
      {1, EventKind::Channel, 0xa2, 60, 70}, {1, EventKind::Channel, 0xe2, 0, 64}},
     1},
    {"tempo and time signature kept, other meta events skipped",
     header(1, 1) + track(bytes({0x00, 0xff, 0x03, 0x04, 'S', 'o', 'n', 'g', 0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,
                                 0x00, 0xff, 0x58, 0x04, 3, 2, 24, 8, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40})),
     {{0, EventKind::Tempo, 500000, 0, 0}, {0, EventKind::TimeSignature, 0, 3, 2}, {96, EventKind::Tempo, 1000000, 0, 0}},
     96},
    {"system exclusive skipped, both kinds",
     header(0, 1) + track(bytes({0x00, 0xf0, 0x03, 0x7d, 0x01, 0xf7, 0x02, 0xf7, 0x02, 0x01, 0x02, 0x03, 0x90, 64, 1})),
     {{5, EventKind::Channel, 0x90, 64, 1}}, 5},
    {"unknown chunks skipped", header(0, 1) + chunk("XFIH", bytes({1, 2, 3})) + track(bytes({0x00, 0x90, 1, 2})),
     {{0, EventKind::Channel, 0x90, 1, 2}}, 0},
    {"bytes after the end of track ignored",
     header(0, 1) + chunk("MTrk", bytes({0x00, 0x90, 1, 2}) + kEndOfTrack + bytes({0x00, 0x90, 3, 4})),
     {{0, EventKind::Channel, 0x90, 1, 2}}, 0},
    {"longer header", chunk("MThd", bytes({0, 0, 0, 1, 0, 96, 0xaa, 0xbb})) + track(bytes({0x20, 0x80, 1, 0})),
     {{32, EventKind::Channel, 0x80, 1, 0}}, 32},
    {"four-byte delta time", header(0, 1) + track(bytes({0xff, 0xff, 0xff, 0x7f, 0x90, 1, 2})),
     {{0x0fffffff, EventKind::Channel, 0x90, 1, 2}}, 0x0fffffff},
    {"two tracks", header(1, 2) + track(bytes({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20})) + track(bytes({0x10, 0x90, 60, 1})),
     {{16, EventKind::Channel, 0x90, 60, 1}}, 16},
};

class ValidFiles : public ::testing::TestWithParam<ValidCase> {};

// Compares the last track event by event. The checks on both sizes are ASSERTs and come first, so
// that neither back() nor the indexing below can run outside its vector.
TEST_P(ValidFiles, KeepTheEventsThatPlay) {
    const ValidCase& c = GetParam();
    const File file = readSmf(c.file);
    ASSERT_FALSE(file.tracks.empty());
    const velmora::midi::Track& last = file.tracks.back();
    ASSERT_EQ(last.events.size(), c.events.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const Event& got = last.events[i];
        const Expected& want = c.events[i];
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(got.tick, want.tick);
        // The kind decides which fields are compared below, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(got.kind, want.kind);
        if (want.kind == EventKind::Channel) {
            EXPECT_EQ(got.status, want.status);
            EXPECT_EQ(got.data1, want.data1);
            EXPECT_EQ(got.data2, want.data2);
        } else if (want.kind == EventKind::Tempo) {
            EXPECT_EQ(got.microsPerQuarter, uint32_t(want.status));
        } else {
            // A time signature uses data1 and data2 and leaves status at 0. The denominator is a
            // power of two, so {0, 3, 2} stands for 3/4.
            EXPECT_EQ(got.numerator, want.data1);
            EXPECT_EQ(got.denominatorPower, want.data2);
        }
    }
    EXPECT_EQ(last.endTick, c.endTick);
}

// gtest takes only letters, digits and underscores in these names, so "one note" runs as one_note.
// Names must still differ after the replacement, because test names in a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Smf, ValidFiles, ::testing::ValuesIn(kValid), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(SmfHeader, TellsFormatDivisionAndTracks) {
    const File ppq = readSmf(header(1, 2, 96) + track({}) + track({}));
    EXPECT_EQ(ppq.format, 1);
    EXPECT_EQ(ppq.tracks.size(), 2u);
    EXPECT_EQ(ppq.division.kind, velmora::midi::Division::Kind::TicksPerQuarter);
    EXPECT_EQ(ppq.division.ticksPerQuarter, 96);

    // A set top bit makes the division SMPTE. The high byte is then a negative frame rate in two's
    // complement, 0xe7 being 231 - 256 = -25, and the low byte 0x28 is 40. The reader is expected
    // to return the rate without its sign.
    const File smpte = readSmf(header(0, 1, 0xe728) + track({}));  // -25 frames per second, 40 ticks per frame
    EXPECT_EQ(smpte.division.kind, velmora::midi::Division::Kind::Smpte);
    EXPECT_EQ(smpte.division.framesPerSecond, 25);
    EXPECT_EQ(smpte.division.ticksPerFrame, 40);
}

struct BrokenCase {
    const char* name;
    Bytes file;
    const char* message;  // a part of what the error must say
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Cases about a track that stops too early use chunk("MTrk", ...), because track() would append
// bytes that can pass for the missing ones: after 0x90 60, the 0x00 of the end-of-track event
// would be taken as the velocity. In "huge system exclusive" the length 0x8f 0xff 0xff 0x7f
// decodes to 33554431 with a single byte left. In "SMPTE rate 26" the high byte 0xe6 is 230 - 256
// = -26.
const BrokenCase kBroken[] = {
    {"empty", {}, "not a Standard MIDI File"},
    {"a WAV file", bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}), "not a Standard MIDI File"},
    {"header cut short", bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}), "the file ends inside the header"},
    {"header too short", chunk("MThd", bytes({0, 1})), "less than 6"},
    {"format 2", header(2, 1) + track({}), "format 2"},
    {"format 7", header(7, 1) + track({}), "format 7 is not"},
    {"no tracks", header(1, 0), "announces no tracks"},
    {"division 0", header(0, 1, 0) + track({}), "0 ticks per quarter"},
    {"SMPTE rate 26", header(0, 1, 0xe628) + track({}), "26 frames per second"},
    {"a track missing", header(1, 2) + track({}), "ends after 1 of 2 tracks"},
    {"huge chunk length", header(0, 1) + bytes({'M', 'T', 'r', 'k', 0xff, 0xff, 0xff, 0xff, 0, 0x90}),
     "claims 4294967295 bytes but only 2 follow"},
    {"note cut off", header(0, 1) + chunk("MTrk", bytes({0x00, 0x90, 60})), "track 1 ends inside a channel message"},
    {"no end of track", header(0, 1) + chunk("MTrk", bytes({0x00, 0x90, 60, 100})), "ends without its end-of-track"},
    {"data byte first", header(0, 1) + track(bytes({0x00, 60, 100})), "has no status byte"},
    {"system common status", header(0, 1) + track(bytes({0x00, 0xf3, 1})), "0xF3 is not allowed"},
    {"status where data belongs", header(0, 1) + track(bytes({0x00, 0x90, 60, 0x90})), "0x90 where a data byte belongs"},
    {"five-byte delta time", header(0, 1) + track(bytes({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 1, 1})),
     "longer than four bytes"},
    {"meta event past the track", header(0, 1) + chunk("MTrk", bytes({0x00, 0xff, 0x01, 0x7f, 'a'})),
     "ends inside a meta event"},
    {"huge system exclusive", header(0, 1) + chunk("MTrk", bytes({0x00, 0xf0, 0x8f, 0xff, 0xff, 0x7f, 1})),
     "ends inside a system exclusive event"},
    {"tempo of two bytes", header(0, 1) + track(bytes({0x00, 0xff, 0x51, 0x02, 0x07, 0xa1})), "2 data bytes instead of 3"},
    {"tempo 0", header(0, 1) + track(bytes({0x00, 0xff, 0x51, 0x03, 0, 0, 0})), "0 microseconds"},
    {"time signature over 2^9", header(0, 1) + track(bytes({0x00, 0xff, 0x58, 0x04, 4, 9, 24, 8})), "power 9"},
};

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {};

// FAIL() records the failure and returns, so a file that reads without an exception cannot pass.
// Only SmfError is caught; an exception of another type leaves the body and gtest reports it as a
// failure.
TEST_P(BrokenFiles, SayWhatIsWrong) {
    const BrokenCase& c = GetParam();
    try {
        readSmf(c.file);
        FAIL() << "read without complaint";
    } catch (const SmfError& error) {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        // The offset may equal the file size, which is the position just past the last byte. For
        // the empty file that leaves 0 as the only accepted value.
        EXPECT_LE(error.offset(), c.file.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Smf, BrokenFiles, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(SmfErrors, NameTheByteWhereTheyWereFound) {
    // Header 14 bytes, track header 8, then delta 0 at 22 and the stray data byte at 23.
    try {
        readSmf(header(0, 1) + track(bytes({0x00, 60, 100})));
        FAIL();
    } catch (const SmfError& error) {
        EXPECT_EQ(error.offset(), 23u);
        EXPECT_NE(std::string(error.what()).find("(at byte 23)"), std::string::npos);
    }
}

// A valid file with a bit of everything, cut at every length and damaged at every byte: the
// reader must always either read it or throw an SmfError, never anything else.
TEST(SmfRobustness, EveryPrefixIsRefusedAndEveryDamageIsSurvived) {
    // 65 bytes: 14 of header, 23 of first track and 28 of second. They cover a tempo, a system
    // exclusive event, running status and a two-byte delta (0x81 0x00 = 128 ticks).
    const Bytes file = header(1, 2) + track(bytes({0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xf0, 0x01, 0xf7})) +
                       track(bytes({0x00, 0x90, 60, 100, 0x60, 62, 90, 0x81, 0x00, 0x80, 60, 0, 0x00, 0xe0, 0, 64}));
    // If the undamaged file did not read, the refusals below would prove nothing about the cuts.
    ASSERT_NO_THROW(readSmf(file));
    // Lengths 0 to 64, leaving out the whole file. Each cut loses at least the last byte of the
    // second track, which that track's length field has promised, so none may be accepted.
    for (std::size_t length = 0; length < file.size(); ++length) {
        const Bytes cut(file.begin(), file.begin() + long(length));
        EXPECT_THROW(readSmf(cut), SmfError) << "cut at " << length;
    }
    for (std::size_t at = 0; at < file.size(); ++at) {
        // 0x01 changes a value by one, 0x80 turns a data byte into a status byte or moves the end
        // of a variable-length number, and 0xff inverts every bit.
        for (uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes damaged = file;
            damaged[at] ^= flip;
            // Damage can leave a readable file, for instance with another key number, so both
            // outcomes pass. An exception of another type escapes and fails the test.
            try {
                readSmf(damaged);
            } catch (const SmfError&) {
            }
        }
    }
}

// A path that names a FIFO, a device or a folder is refused at once: the open never waits for
// a writer and /dev/zero is never read. A load still blocked after a few seconds is let go by
// opening the FIFO's writing end, and fails the test.
TEST(SmfFiles, OnlyRegularFilesAreReadAndNothingBlocks) {
    TempFolder dir;
    const std::string fifo = dir.file("pipe.mid");
    // Nobody holds the writing end, so a plain blocking open of this FIFO for reading would wait
    // without end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {{fifo, "not a regular file"}, {"/dev/zero", "not a regular file"}, {dir.path(), "folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The load runs on its own thread so that the test can time it. What it throws is kept in
        // the future until get() throws it again here.
        auto load = std::async(std::launch::async, [&] { velmora::midi::loadSmf(c.path); });
        const bool returned = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // Must come before the ASSERT: returning destroys the future, and a future from std::async
        // waits for its task, so a load stuck in the FIFO would hang the test. O_NONBLOCK keeps
        // this open from waiting in turn when there is no reader.
        if (!returned) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(returned) << "the load blocked";
        try {
            load.get();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    const Bytes song = header(0, 1) + track(bytes({0x00, 0x90, 60, 100}));
    const std::string path = dir.file("song.mid");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadSmf opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(song.data()), std::streamsize(song.size()));
    EXPECT_EQ(velmora::midi::loadSmf(path).tracks.size(), 1u);
    EXPECT_THROW(velmora::midi::loadSmf(dir.file("missing.mid")), std::runtime_error);
}

}  // namespace
