// Glide from the last note, and the note learn of the markers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "performance/note_queue.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

TEST_F(EngineTest, GlideMovesTheIncrementLinearlyToTheTarget) {
    sineRow(0);
    synth->setParameter(134, 0.5f);  // glide: floor(0.5 x 43956) = 21978 samples
    render(*synth, {noteOn(0, 48)}, 1024);
    // The increment left by the last note is where the next note's glide begins.
    const double from = synth->engine().lastIncrement();
    EXPECT_DOUBLE_EQ(from, synth->noteIncrement()[48]);  // the first note starts on its own pitch
    render(*synth, {noteOn(0, 60)}, 1000);
    const RowRecord& rec = voice(1).rows[0];
    EXPECT_EQ(rec.glideLeft, 21978 - 1000);
    // The glide is linear in the phase increment, not in semitones: the whole distance is divided
    // by the 21978 samples and added once per sample.
    const double step = (synth->noteIncrement()[60] - from) / 21978;
    EXPECT_DOUBLE_EQ(rec.glideStep, step);
    EXPECT_NEAR(rec.baseIncrement, from + 1000 * step, 1e-9);
    // 20978 samples are left, so the glide ends within this render, 22 frames before its end, and
    // must then stay on the target.
    render(*synth, {}, 21000);
    EXPECT_EQ(voice(1).rows[0].glideLeft, 0);
    EXPECT_NEAR(voice(1).rows[0].baseIncrement, synth->noteIncrement()[60], 1e-9);
}

TEST_F(EngineTest, NoGlideWithoutAnEarlierVoiceOrTime) {
    sineRow(0);
    synth->setParameter(134, 0.5f);
    // The long render lets the release finish, so the list of voices is empty before the next
    // note.
    render(*synth, {noteOn(0, 48), noteOff(10, 48)}, 44100);
    ASSERT_EQ(voiceCount(), 0);
    render(*synth, {noteOn(0, 60)}, 256);  // alone in the list: no glide
    EXPECT_EQ(voice(0).rows[0].glideLeft, 0);
    // 0.00001 x 43956 is about 0.44, which floors to 0 samples. Note 60 still sounds here, so only
    // the time prevents a glide.
    synth->setParameter(134, 0.00001f);  // too short to count
    render(*synth, {noteOn(0, 64)}, 256);
    EXPECT_EQ(voice(1).rows[0].glideLeft, 0);
    EXPECT_DOUBLE_EQ(voice(1).rows[0].baseIncrement, synth->noteIncrement()[64]);
}

// Note and velocity run with periods 128 and 127, so a pair repeats only after 16256 notes, and a
// lost, doubled or swapped note shows at once. A full queue refuses the push, and the producer
// tries the same note again.
TEST(NoteQueue, HandsOverEveryNoteInOrderAcrossThreads) {
    NoteQueue queue;
    constexpr int kCount = 1000000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i)
            while (!queue.push({int8_t(i % 128), int8_t(i % 127 + 1)})) std::this_thread::yield();
        done = true;
    });
    int received = 0;
    KeyboardNote n;
    while (received < kCount) {
        if (queue.pop(n)) {
            ASSERT_EQ(n.note, received % 128);
            ASSERT_EQ(n.velocity, received % 127 + 1);
            ++received;
        }
    }
    producer.join();
    // The producer has ended and its whole count was received, so anything still in the queue
    // would be a duplicate.
    EXPECT_FALSE(queue.pop(n));
}

}  // namespace
}  // namespace velmora::test
