// The hand-over of samples to the audio thread, block by block, on one thread: what a block
// sees, and when replaced buffers are freed (AddressSanitizer builds catch an early free).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "samples/sample_playback.h"

namespace velmora {
namespace {

// A slot holding n 16-bit samples of value v (and the zero tail), as the loader leaves it.
void fill(SampleSlot& slot, uint32_t n, int16_t v) {
    slot.data = static_cast<uint8_t*>(calloc(2 * n + kSampleTailBytes, 1));
    for (uint32_t i = 0; i < n; ++i) memcpy(slot.data + 2 * i, &v, 2);
    slot.frameCount = n;
    slot.bitsPerSample = 16;
    slot.bytesPerSample = 2;
    slot.gain = 1.0 / 32768;
    slot.sampleRate = 44100;
    slot.channels = 1;
}

LoopPoints noLoop(double end) { return {0, 0.0, end}; }

// Reads every frame, as a generator may during a block.
int64_t sum(const PlayableSample& s) {
    int64_t total = 0;
    for (uint32_t i = 0; i <= s.frameCount && s.data != nullptr; ++i) total += s.frame(i);
    return total;
}

TEST(SamplePlayback, EmptyUntilTheFirstPublication) {
    SamplePlayback playback;
    const PlayableSample* s = playback.beginBlock();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->data, nullptr);
    EXPECT_EQ(s->frameCount, 0u);
    EXPECT_EQ(s->loop.end, 0.0);
    playback.endBlock();
}

TEST(SamplePlayback, ABlockKeepsItsViewWhileLoadsReplaceIt) {
    SamplePlayback playback;
    SampleSlot first;
    fill(first, 100, 1);
    ASSERT_TRUE(playback.publish(first, noLoop(100)));
    EXPECT_EQ(first.data, nullptr);  // taken over

    const PlayableSample* inBlock = playback.beginBlock();
    EXPECT_EQ(sum(*inBlock), 100);
    // Loads faster than blocks: each replaced view waits while this block runs.
    for (int16_t v = 2; v <= 5; ++v) {
        SampleSlot next;
        fill(next, 50, v);
        ASSERT_TRUE(playback.publish(next, noLoop(50)));
        ASSERT_TRUE(playback.publishLoop({1, 10.0, 20.0}));
    }
    EXPECT_EQ(playback.retiredCount(), 8u);
    EXPECT_EQ(sum(*inBlock), 100);  // still the first sample, whole
    EXPECT_EQ(inBlock->frameCount, 100u);
    playback.endBlock();

    playback.reclaim();
    EXPECT_EQ(playback.retiredCount(), 0u);
    const PlayableSample* next = playback.beginBlock();
    EXPECT_EQ(sum(*next), 5 * 50);
    EXPECT_EQ(next->loop.flag, 1);
    EXPECT_EQ(next->loop.start, 10.0);
    EXPECT_EQ(next->loop.end, 20.0);
    playback.endBlock();
}

TEST(SamplePlayback, ABlockThatBeganAfterTheReplacementFreesIt) {
    SamplePlayback playback;
    SampleSlot a;
    fill(a, 10, 1);
    ASSERT_TRUE(playback.publish(a, noLoop(10)));
    playback.beginBlock();  // no endBlock: a block in progress...
    SampleSlot b;
    fill(b, 10, 2);
    ASSERT_TRUE(playback.publish(b, noLoop(10)));
    EXPECT_EQ(playback.retiredCount(), 1u);
    playback.reclaim();
    EXPECT_EQ(playback.retiredCount(), 1u);
    const PlayableSample* s = playback.beginBlock();  // ...and the next one sees b
    EXPECT_EQ(sum(*s), 20);
    playback.reclaim();
    EXPECT_EQ(playback.retiredCount(), 0u);
}

TEST(SamplePlayback, BetweenBlocksAReplacedViewIsFreedAtOnce) {
    SamplePlayback playback;
    for (int16_t v = 1; v < 4; ++v) {
        playback.beginBlock();
        playback.endBlock();
        SampleSlot slot;
        fill(slot, 10, v);
        ASSERT_TRUE(playback.publish(slot, noLoop(10)));
        EXPECT_EQ(playback.retiredCount(), 0u);
    }
}

TEST(SamplePlayback, LoopsOutsideTheDataAreDropped) {
    struct Case {
        LoopPoints in;
        LoopPoints out;
    };
    const Case cases[] = {
        {{1, 10, 90}, {1, 10, 90}},
        {{1, 0, 100}, {1, 0, 100}},
        {{1, 10, 101}, {0, 0, 100}},     // past the end
        {{1, -1, 50}, {0, 0, 50}},       // before the start
        {{1, 50, 50}, {0, 0, 50}},       // empty
        {{1, 60, 40}, {0, 0, 40}},       // reversed
        {{0, 0, 0}, {0, 0, 0}},          // unloaded: nothing plays
        {{0, 0, 1e9}, {0, 0, 100}},
        {{1, NAN, 50}, {0, 0, 50}},
        {{0, 0, NAN}, {0, 0, 100}},
    };
    SamplePlayback playback;
    SampleSlot slot;
    fill(slot, 100, 1);
    ASSERT_TRUE(playback.publish(slot, noLoop(100)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.flag << " " << c.in.start << " " << c.in.end);
        ASSERT_TRUE(playback.publishLoop(c.in));
        const LoopPoints got = playback.current().loop;
        EXPECT_EQ(got.flag, c.out.flag);
        EXPECT_EQ(got.start, c.out.start);
        EXPECT_EQ(got.end, c.out.end);
    }
}

}  // namespace
}  // namespace velmora
