// The filters' response against the biquad they are defined by, and their NaN guard.
#include <gtest/gtest.h>

#include <complex>

// The loops built once more in a namespace of the test's own, to run one filter sample.
#define VELMORA_KERNEL_ISA filter_test
#include "engine/word_kernel.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// |H(e^jw)| of the row's filter at frequency hz, from the defining formulas.
double expectedGain(int type, double f, double q, double hz) {
    // The cube spends most of the knob's travel on low corners. At f = 0.5 this gives (0.125 +
    // 0.0003) * 2.8274, about 0.354 radians per sample, and the small offset keeps the corner
    // above zero at f = 0.
    const double w0 = (f * f * f + 0.0003) * 2.827433388230814;
    const double c = std::cos(w0), s = std::sin(w0);
    // A higher q gives a smaller alpha and so a sharper peak: the divisor runs from about 0.145 at
    // q = 0, where 0.0011 keeps it from being zero, to about 132 at q = 1.
    const double alpha = s / ((q * q * q + 0.0011) * 132.0);
    // Scaling every coefficient by g makes the leading denominator term 1, as the return
    // expression assumes.
    const double g = 1 / (1 + alpha);
    double b0, b1, b2;
    if (type == 1) {
        b0 = (1 - c) * g * 0.5, b1 = (1 - c) * g, b2 = b0;
    } else if (type == 2) {
        b0 = (1 + c) * g * 0.5, b1 = -(1 + c) * g, b2 = b0;
    } else {
        b0 = alpha * g, b1 = 0, b2 = -alpha * g;
    }
    const double a1 = -2 * c * g, a2 = (1 - alpha) * g;
    // The angle is negative because z stands for a delay of one sample.
    const std::complex<double> z = std::polar(1.0, -2 * M_PI * hz / kRate);
    return std::abs((b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z));
}

// The gain is measured as the ratio of two renders of one note, without and with the filter, so
// the oscillator's level and the row's volume cancel out.
TEST_F(EngineTest, FilterResponseMatchesTheBiquad) {
    struct Case {
        const char* what;
        // Must name the same filter as typeIndex: 0.33334 goes with 1, 0.66667 with 2 and 1.0 with
        // 3.
        float type;  // filter type value
        int typeIndex;
        float frequency, resonance;
        int note;
    };
    const Case cases[] = {
        {"low pass below the corner", 0.33334f, 1, 0.5f, 0.3f, 57},
        {"low pass above the corner", 0.33334f, 1, 0.4f, 0.3f, 93},
        {"low pass resonant peak", 0.33334f, 1, 0.5f, 0.9f, 84},
        {"high pass below the corner", 0.66667f, 2, 0.6f, 0.3f, 57},
        {"high pass above the corner", 0.66667f, 2, 0.3f, 0.3f, 93},
        {"band pass", 1.0f, 3, 0.5f, 0.5f, 76},
        {"band pass off centre", 1.0f, 3, 0.5f, 0.8f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sineRow(0);
        Stereo dry = render(*synth, {noteOn(0, c.note)}, 22050);
        SetUp();
        sineRow(0);
        set(0, kFilterType, c.type);
        set(0, kFrequency, c.frequency);
        set(0, kResonance, c.resonance);
        Stereo wet = render(*synth, {noteOn(0, c.note)}, 22050);
        const double gain = rms(wet.left, 11025) / rms(dry.left, 11025);
        const double expected = expectedGain(c.typeIndex, c.frequency, c.resonance, noteHz(c.note));
        // One per cent of the expected gain, plus a small fixed allowance for gains near zero.
        EXPECT_NEAR(gain, expected, expected * 0.01 + 1e-4);
        TearDown();
    }
}

// A biquad looks back two inputs, so a NaN stays within reach for two more samples. The calls
// share h, and their order is the test.
TEST(Filter, ANaNInputSilencesThreeSamplesThenRecovers) {
    kernel::filter_test::FilterLanes<1> w{};
    kernel::filter_test::FilterHistory<1> h{};
    w.b0 = 0.2, w.b1 = 0.3, w.b2 = 0.1, w.a1 = -0.5, w.a2 = 0.1;
    EXPECT_NE(w.biquad(1.0, h), 0.0);
    EXPECT_EQ(w.biquad(NAN, h), 0.0);
    EXPECT_EQ(w.biquad(1.0, h), 0.0);
    EXPECT_EQ(w.biquad(1.0, h), 0.0);
    const double y = w.biquad(1.0, h);
    // Needed beside the next check, since NaN also compares unequal to 0.
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_NE(y, 0.0);
}

TEST_F(EngineTest, FilterVolumeReachesOnlyTheThirdRow) {
    for (int r : {0, 2}) {
        SCOPED_TRACE(r);
        SetUp();
        sineRow(r);
        set(r, kPostVolume, 0.5f);
        set(r, kModAmountFirst, 0.0f);      // amount -1
        set(r, kModSourceFirst, 7.0f);      // key velocity
        set(r, kModDestFirst, 6.0f);        // filter volume
        Stereo out = render(*synth, {noteOn(0, 69, 32)}, 22050);
        // With amount -1, velocity 32 takes 32/127, about 0.252, off the third row's 0.5 and
        // leaves 0.248; row 0 keeps 0.5.
        const double post = r == 2 ? 0.5 - 32.0 / 127 : 0.5;
        EXPECT_NEAR(peak(out.left, 4000), std::max(post, 0.0) * kCentreGain / 9, 1e-5);
        TearDown();
    }
}

}  // namespace
}  // namespace velmora::test
