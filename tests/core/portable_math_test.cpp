#include "core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// Distance from the exact value (long double) in units of the double's last place.
double ulpsFrom(double got, long double exact) {
    const double e = double(exact);
    const double ulp = std::nextafter(std::fabs(e), INFINITY) - std::fabs(e);
    return double(std::fabs((long double)got - exact) / ulp);
}

TEST(PortableMath, SineAndCosineWithinTwoUlpsOverTheUsedRange) {
    // The filter reaches angles up to 0.9 pi, the sine table a whole cycle; both signs.
    double worstSin = 0, worstCos = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * (7.0 / 200000);
        double s, c;
        portable::sinCos(x, s, c);
        EXPECT_EQ(s, portable::sin(x));
        EXPECT_EQ(c, portable::cos(x));
        const long double ls = sinl(x), lc = cosl(x);
        if (std::fabs(ls) > 1e-6) worstSin = std::max(worstSin, ulpsFrom(s, ls));
        else EXPECT_NEAR(s, double(ls), 1e-22);
        if (std::fabs(lc) > 1e-6) worstCos = std::max(worstCos, ulpsFrom(c, lc));
        else EXPECT_NEAR(c, double(lc), 1e-22);
    }
    EXPECT_LE(worstSin, 2.0);
    EXPECT_LE(worstCos, 2.0);
}

TEST(PortableMath, ExactPointsAndValuesThatAreNotFinite) {
    EXPECT_EQ(portable::sin(0.0), 0.0);
    EXPECT_EQ(portable::cos(0.0), 1.0);
    EXPECT_EQ(portable::sin(M_PI / 2), 1.0);
    EXPECT_EQ(portable::cos(M_PI), -1.0);
    EXPECT_TRUE(std::isnan(portable::sin(INFINITY)));
    EXPECT_TRUE(std::isnan(portable::cos(-INFINITY)));
    EXPECT_TRUE(std::isnan(portable::sin(NAN)));
}

TEST(PortableMath, PowersOfTwo) {
    double worst = 0;
    for (int i = -240000; i <= 240000; ++i) {
        const double x = i * (12.0 / 24000);  // semitones / 12 over +-10 octaves
        worst = std::max(worst, ulpsFrom(portable::exp2(x), exp2l(x)));
    }
    EXPECT_LE(worst, 2.0);
    for (int k = -60; k <= 60; ++k) EXPECT_EQ(portable::exp2(k), std::ldexp(1.0, k)) << k;
    EXPECT_EQ(portable::exp2(2000.0), HUGE_VAL);
    EXPECT_EQ(portable::exp2(-2000.0), 0.0);
    EXPECT_TRUE(std::isnan(portable::exp2(NAN)));
}

}  // namespace
}  // namespace velmora
