#include "core/base/portable_math.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(PortableMath, SineAndCosineFromTheTableWithinAFewUnitsOfOnesLastPlace) {
    // The table's entries are the sines of the doubles nearest 2 pi k / 4096, so the error is
    // absolute: a few units of the last place of 1, also where the value crosses zero.
    double table[4096];
    for (int k = 0; k < 4096; ++k) table[k] = portable::sin(2.0 * M_PI * k / 4096);
    double worst = 0;
    for (int i = -100000; i <= 100000; ++i) {
        const double x = i * (7.0 / 100000) + 1e-7;
        double s, c;
        portable::sinCosFromTable(table, x, s, c);
        worst = std::max({worst, double(std::fabs(s - sinl(x))), double(std::fabs(c - cosl(x)))});
    }
    EXPECT_LE(worst, 4 * 0x1p-52);
    double s, c;
    portable::sinCosFromTable(table, 0.0, s, c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
    portable::sinCosFromTable(table, NAN, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

TEST(PortableMath, ExactPointsAndValuesThatAreNotFinite) {
    EXPECT_EQ(portable::sin(0.0), 0.0);
    EXPECT_EQ(portable::cos(0.0), 1.0);
    EXPECT_EQ(portable::sin(M_PI / 2), 1.0);
    EXPECT_EQ(portable::cos(M_PI), -1.0);
    EXPECT_TRUE(std::isnan(portable::sin(INFINITY)));
    EXPECT_TRUE(std::isnan(portable::cos(-INFINITY)));
    EXPECT_TRUE(std::isnan(portable::sin(NAN)));
    // Huge finite angles give some value in range, not undefined behaviour.
    for (double x : {1e7, -3e12, 1e300, -1.7e308}) {
        double s, c;
        portable::sinCos(x, s, c);
        EXPECT_TRUE(std::fabs(s) <= 1.0 && std::fabs(c) <= 1.0) << x;
    }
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
