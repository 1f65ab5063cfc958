// The dialog's preview: what a selection starts, and the mix into the outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "samples/sample_preview.h"
#include "tests/samples/sample_file_builder.h"

namespace velmora {
namespace {

using namespace fixtures;

// A view of 16-bit samples.
struct View {
    // Four zero bytes follow the values, so the last frame has a zero partner and a read of one
    // frame past the end stays inside the buffer.
    explicit View(const std::vector<int16_t>& values) : bytes(values.size() * 2 + 4, 0) {
        memcpy(bytes.data(), values.data(), values.size() * 2);
        sample.data = bytes.data();
        sample.frameCount = uint32_t(values.size());
        sample.bitsPerSample = 16;
        sample.bytesPerSample = 2;
        sample.gain = 1.0 / 32768;
    }
    // sample.data points into this vector, so a View must outlive every use of its sample, and a
    // copied View would still point at the source's buffer.
    std::vector<uint8_t> bytes;
    PlayableSample sample;
};

TEST(MixPreview, InterpolatesAddsATenthAndStopsBeforeTheLastFrame) {
    View view({0, 32767, -32768, 16384});
    // Both outputs start away from zero, so a mix that overwrites instead of adding fails.
    std::vector<float> left(8, 0.25f), right(8, -0.5f);
    double position = 0.0;
    mixPreview(left.data(), right.data(), 8, view.sample, 0.75, position);
    // Positions 0, 0.75, 1.5, 2.25; 3.0 reaches L - 1 = 3 and stays there.
    const double gain = 1.0 / 32768;
    // At position i + f the value is (1 - f) * frame(i) + f * frame(i + 1). Position 1.5 gives i =
    // 1 and f = 0.5, so 0.5 * 32767 - 0.5 * 32768 = -0.5 before the gain.
    const double expected[] = {0.0, 0.25 * 0 + 0.75 * 32767, 0.5 * 32767 + 0.5 * -32768,
                               0.75 * -32768 + 0.25 * 16384};
    for (int j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const double v = j < 4 ? expected[j] * gain : 0.0;
        // v is a double, so 0.1f is widened and the sum is rounded to float once, at the cast. The
        // comparison is exact, so the mix has to round the same way.
        EXPECT_EQ(left[size_t(j)], float(0.25f + v * 0.1f));
        EXPECT_EQ(right[size_t(j)], float(-0.5f + v * 0.1f));
    }
    EXPECT_EQ(position, 3.0);

    // Later blocks add nothing.
    std::vector<float> silent(4, 0.0f);
    mixPreview(silent.data(), silent.data(), 4, view.sample, 0.75, position);
    for (float v : silent) EXPECT_EQ(v, 0.0f);
}

TEST(MixPreview, OddPositionsAndSamples) {
    View one({1000});
    View two({0, 32767});
    std::vector<float> out(16, 0.0f);
    struct Case {
        const char* what;
        const PlayableSample* sample;
        double position;
        double increment;
        double after;
    };
    // With two frames L - 1 is 1, so -0.5 wraps to 0.5 and a zero increment leaves it there. An
    // infinite increment moves the position past the end after one output frame. With one frame
    // there is no span to wrap by, and -1.0 stays as it is.
    const Case cases[] = {
        {"one frame: L - 1 = 0, nothing to play", &one.sample, 0.0, 1.0, 0.0},
        {"one frame from a negative position", &one.sample, -1.0, 1.0, -1.0},
        {"negative position wraps by L - 1", &two.sample, -0.5, 0.0, 0.5},
        {"far negative position wraps too", &two.sample, -1e300, 0.0, 0.0},
        {"NaN position", &two.sample, NAN, 1.0, NAN},
        {"infinite increment", &two.sample, 0.0, INFINITY, INFINITY},
        {"zero increment stays", &two.sample, 0.25, 0.0, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double position = c.position;
        // One buffer serves as both outputs and collects all cases, because the position alone is
        // checked.
        mixPreview(out.data(), out.data(), 16, *c.sample, c.increment, position);
        if (std::isnan(c.after)) EXPECT_TRUE(std::isnan(position));
        else EXPECT_EQ(position, c.after);
    }
    // No value is checked for a view without frames; the call just has to return.
    PlayableSample empty;
    double position = 0.0;
    mixPreview(out.data(), out.data(), 16, empty, 1.0, position);
}

class SamplePreviewTest : public ::testing::Test {
protected:
    // The values go into the file as given, so two-channel input must be interleaved, left first.
    std::string file(const std::string& name, uint32_t rate, int channels, const std::vector<int32_t>& values) {
        return folder.write(name, waveFile(uint16_t(channels), rate, 16, waveSamples(16, values)));
    }
    // Moves the preview on by this many output frames. The buffers start at zero, so the result is
    // the preview's own contribution, the same on both sides.
    std::vector<float> render(int frames) {
        std::vector<float> left(size_t(frames), 0.0f), right(size_t(frames), 0.0f);
        preview.mix(left.data(), right.data(), frames);
        EXPECT_EQ(left, right);
        return left;
    }
    TempFolder folder;
    SamplePreview preview;
};

TEST_F(SamplePreviewTest, SelectionPlaysOnceAtTheFilesSpeed) {
    preview.setHostSampleRate(44100);
    // 22050 Hz on a 44100 Hz host: half a frame per output frame.
    const std::string path = file("half.wav", 22050, 1, {0, 3276, 6552, 9828});
    EXPECT_TRUE(preview.onSelectionChanged(path.c_str()));
    EXPECT_TRUE(preview.isOn());
    const std::vector<float> out = render(10);
    const double step = 3276.0 / 32768 * 0.1f;
    // Four frames give L - 1 = 3, and at half a frame per step outputs 0 to 5 read positions 0 to
    // 2.5. Output 6 reaches 3 and is silent.
    for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(out[size_t(j)], float(0.5 * j * step)) << j;
    for (int j = 6; j < 10; ++j) EXPECT_EQ(out[size_t(j)], 0.0f) << j;
}

TEST_F(SamplePreviewTest, StereoFilePreviewsItsLeftChannel) {
    // The right channel is the negated left one: choosing it would flip the sign, and averaging
    // both would give zero.
    const std::string path = file("s.wav", 44100, 2, {16384, -16384, 16384, -16384, 16384, -16384});
    ASSERT_TRUE(preview.onSelectionChanged(path.c_str()));
    const std::vector<float> out = render(3);
    EXPECT_FLOAT_EQ(out[0], float(0.5 * 0.1f));
    EXPECT_FLOAT_EQ(out[1], float(0.5 * 0.1f));
    EXPECT_EQ(out[2], 0.0f);  // L - 1 = 2
}

TEST_F(SamplePreviewTest, NewSelectionRestartsTheSameOneDoesNot) {
    const std::string a = file("a.wav", 44100, 1, std::vector<int32_t>(100, 1000));
    const std::string b = file("b.wav", 44100, 1, std::vector<int32_t>(100, 2000));
    ASSERT_TRUE(preview.onSelectionChanged(a.c_str()));
    render(90);
    EXPECT_TRUE(preview.onSelectionChanged(a.c_str()));  // the same file: keeps its place
    // Playback resumes at frame 90 and stops at L - 1 = 99, which is output 9, so output 10 is
    // silent. After a restart it would hold frame 10 and be non-zero.
    EXPECT_EQ(render(20)[10], 0.0f);
    ASSERT_TRUE(preview.onSelectionChanged(b.c_str()));
    EXPECT_FLOAT_EQ(render(1)[0], float(2000.0 / 32768 * 0.1f));

    // Closing the dialog stops it; choosing the last previewed file again later does not restart it.
    preview.stop();
    EXPECT_EQ(render(1)[0], 0.0f);
    // The result says that the path was taken, not that anything plays, so it is true here while
    // the preview stays off.
    EXPECT_TRUE(preview.onSelectionChanged(b.c_str()));
    EXPECT_FALSE(preview.isOn());
}

TEST_F(SamplePreviewTest, FailuresAreSilentAndLeaveThePreviewOff) {
    const std::string good = file("g.wav", 44100, 1, std::vector<int32_t>(100, 1000));
    ASSERT_TRUE(preview.onSelectionChanged(good.c_str()));
    // The unreadable file replaces a preview that was playing, so the old sound has to stop too.
    EXPECT_TRUE(preview.onSelectionChanged(folder.write("bad.aif", text("nonsense")).c_str()));
    EXPECT_FALSE(preview.isOn());
    EXPECT_EQ(render(1)[0], 0.0f);
    // Paths the hook does not take.
    EXPECT_FALSE(preview.onSelectionChanged(""));
    EXPECT_FALSE(preview.onSelectionChanged(nullptr));
    EXPECT_FALSE(preview.onSelectionChanged(std::string(512, 'a').c_str()));
}

}  // namespace
}  // namespace velmora
