// The loader's buffer handling and the operations on a loaded slot: keeping one channel,
// the view's column peaks and its info text.
#include <gtest/gtest.h>

#include <vector>

#include "samples/sample_channels.h"
#include "samples/sample_frames.h"
#include "samples/sample_info.h"
#include "samples/sample_loader.h"
#include "samples/sample_peaks.h"
#include "samples/signal_view.h"
#include "tests/samples/sample_file_builder.h"

namespace velmora {
namespace {

using namespace fixtures;

std::vector<int32_t> samplesOf(const SampleSlot& slot) {
    std::vector<int32_t> values;
    for (uint32_t i = 0; i < slot.frameCount; ++i) values.push_back(sampleValue(slot.data, slot.bytesPerSample, i));
    return values;
}

TEST(LoadSample, ReplacedBufferIsRetiredUntilTheNextLoad) {
    TempFolder folder;
    const std::string a = folder.write("a.wav", waveFile(1, 44100, 16, waveSamples(16, {1, 2, 3})));
    const std::string b = folder.write("b.aif", aiffFile(1, 8, 8000, {4, 5}));
    SampleSlot slot;
    ASSERT_TRUE(loadSample(slot, a.c_str()));
    const uint8_t* first = slot.data;
    EXPECT_EQ(slot.retiredData, nullptr);
    ASSERT_TRUE(loadSample(slot, b.c_str()));
    EXPECT_EQ(slot.retiredData, first);
    EXPECT_EQ(samplesOf(slot), (std::vector<int32_t>{4, 5}));
    const uint8_t* second = slot.data;

    // A failed load releases the retired buffer (start of every load) but keeps the sample.
    EXPECT_FALSE(loadSample(slot, (folder.path() + "/missing.wav").c_str()));
    EXPECT_EQ(slot.retiredData, nullptr);
    EXPECT_EQ(slot.data, second);
    EXPECT_EQ(slot.bitsPerSample, 8);
    EXPECT_EQ(slot.sampleRate, 8000.0);
}

TEST(ReduceToChannel, KeepsOneChannelInOrderForEveryDepth) {
    TempFolder folder;
    for (int bits : {8, 16, 20, 24}) {
        SCOPED_TRACE(bits);
        std::vector<int32_t> interleaved, left, right;
        const std::vector<int32_t> values = testValues(bits, 2000, uint32_t(bits));
        for (size_t i = 0; i < values.size(); i += 2) {
            left.push_back(values[i]);
            right.push_back(values[i + 1]);
        }
        const std::string path = folder.write("s.wav", waveFile(2, 44100, uint16_t(bits), waveSamples(bits, values)));
        // 7 stands for any stored choice that is neither 0 nor 1: the left channel.
        for (auto [c, expected] : {std::pair{1, &right}, std::pair{0, &left}, std::pair{7, &left}, std::pair{-1, &left}}) {
            SCOPED_TRACE(c);
            SampleSlot slot;
            ASSERT_TRUE(loadSample(slot, path.c_str()));
            reduceToChannel(slot, c);
            EXPECT_EQ(slot.channels, 1);
            EXPECT_EQ(slot.frameCount, 1000u);
            EXPECT_EQ(samplesOf(slot), *expected);
            EXPECT_EQ(sampleValue(slot.data, slot.bytesPerSample, 1000), 0);  // the zero partner frame
        }
    }
}

TEST(ReduceToChannel, LeavesAOneChannelSlotAlone) {
    TempFolder folder;
    SampleSlot slot;
    ASSERT_TRUE(loadSample(slot, folder.write("m.wav", waveFile(1, 44100, 16, waveSamples(16, {5, 6, 7}))).c_str()));
    reduceToChannel(slot, 1);
    EXPECT_EQ(slot.frameCount, 3u);
    EXPECT_EQ(samplesOf(slot), (std::vector<int32_t>{5, 6, 7}));
}

TEST(BuildPeaks, ColumnsOfShortAndLongSamples) {
    TempFolder folder;
    int32_t peaks[kSignalViewWidth];

    // 100 frames: one sample per column, the columns after the data stay (0, 0).
    std::vector<int32_t> shortValues(100, 0);
    shortValues[0] = 16384;   // hi = 0.5 x 32 = 16
    shortValues[1] = -16384;  // lo = -16
    shortValues[99] = -32768; // lo = -32
    SampleSlot shortSlot;
    ASSERT_TRUE(loadSample(shortSlot, folder.write("s.wav", waveFile(1, 44100, 16, waveSamples(16, shortValues))).c_str()));
    for (int32_t& p : peaks) p = 12345;
    buildPeaks(shortSlot, kSignalViewWidth, kSignalViewScale, peaks);
    EXPECT_EQ(peaks[0], 16);
    EXPECT_EQ(peaks[1], -16 * 65536);
    EXPECT_EQ(peaks[2], 0);
    EXPECT_EQ(peaks[99], -32 * 65536);
    for (int j = 100; j < kSignalViewWidth; ++j) EXPECT_EQ(peaks[j], 0) << j;

    // 400 frames: k = 2 (the last 48 frames are not shown); both extremes of a column.
    std::vector<int32_t> longValues(400, 0);
    longValues[4] = 32767;   // column 2: hi = trunc(31.999) = 31
    longValues[5] = -32768;  // column 2: lo = -32
    longValues[7] = 100;     // column 3: hi = trunc(0.097) = 0
    longValues[399] = -32768;
    SampleSlot longSlot;
    ASSERT_TRUE(loadSample(longSlot, folder.write("l.wav", waveFile(1, 44100, 16, waveSamples(16, longValues))).c_str()));
    buildPeaks(longSlot, kSignalViewWidth, kSignalViewScale, peaks);
    EXPECT_EQ(peaks[2], -32 * 65536 + 31);
    EXPECT_EQ(peaks[3], 0);
    EXPECT_EQ(peaks[kSignalViewWidth - 1], 0);

    // An empty slot: all columns (0, 0).
    SampleSlot empty;
    for (int32_t& p : peaks) p = 12345;
    buildPeaks(empty, kSignalViewWidth, kSignalViewScale, peaks);
    for (int32_t p : peaks) EXPECT_EQ(p, 0);
}

TEST(SampleInfoText, BitsRateAndChannel) {
    SampleSlot slot;
    slot.bitsPerSample = 16;
    slot.sampleRate = 44100.9;
    char text[64];
    sampleInfoText(slot, text, sizeof text, 1);
    EXPECT_STREQ(text, "16-bit, 44100Hz, Right");
    sampleInfoText(slot, text, sizeof text, 0);
    EXPECT_STREQ(text, "16-bit, 44100Hz, Left");
    sampleInfoText(slot, text, sizeof text, -1);
    EXPECT_STREQ(text, "16-bit, 44100Hz, Mono");
    slot.bitsPerSample = 24;
    slot.sampleRate = 4294967295.0;  // the highest rate a file can have
    sampleInfoText(slot, text, sizeof text, 2);
    EXPECT_STREQ(text, "24-bit, 4294967295Hz, Mono");
    char small[8];
    sampleInfoText(slot, small, sizeof small, 0);
    EXPECT_STREQ(small, "24-bit,");
}

}  // namespace
}  // namespace velmora
