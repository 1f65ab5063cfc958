// Frame reading as the "sample" generator does it: every depth, the zero partner of the last
// frame, and the bit reduction toward zero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "samples/sample_channels.h"
#include "samples/sample_frames.h"
#include "samples/sample_loader.h"
#include "samples/sample_playback.h"
#include "tests/samples/sample_file_builder.h"

namespace velmora {
namespace {

using namespace fixtures;

TEST(SampleGenerator, ReadsEveryDepthAndInterpolates) {
    TempFolder folder;
    for (int bits : {8, 16, 20, 24}) {
        SCOPED_TRACE(bits);
        const std::vector<int32_t> values = testValues(bits, 64, 3);
        SampleSlot slot;
        ASSERT_TRUE(loadSample(slot, folder.write("s.aif", aiffFile(1, int16_t(bits), 44100, aiffSamples(bits, values))).c_str()));
        SamplePlayback playback;
        ASSERT_TRUE(playback.publish(slot, {0, 0, 64}));
        const PlayableSample& s = *playback.beginBlock();
        EXPECT_EQ(s.gain, std::ldexp(1.0, 1 - bits));
        for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(s.frame(i), values[i]) << i;
        EXPECT_EQ(s.frame(64), 0);  // the partner of the last frame
        playback.endBlock();
    }
}

TEST(SampleGenerator, BitReductionGoesTowardZero) {
    struct Case {
        int32_t s;
        int n;
        int32_t reduced;
    };
    const Case cases[] = {
        {129, 7, 128}, {-129, 7, -128}, {127, 7, 0}, {-127, 7, 0}, {-32768, 7, -32768},
        {32767, 14, 16384}, {-8388608, 22, -8388608}, {-8388607, 22, -4194304}, {5, 0, 5}, {5, -1, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(reduceSampleBits(c.s, c.n), c.reduced) << c.s << " >> " << c.n;
}

}  // namespace
}  // namespace velmora
