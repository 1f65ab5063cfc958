// The guard's measure of a filter state: the largest size of its free response (what the
// recursion gives from its history when every further input is 0), against the recursion
// itself, for every filter type over corners and resonances, from histories left by other
// coefficients as well as arbitrary ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/base/portable_math.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/params/modules/filter_module.h"
#include "engine/setups.h"
#include "engine/word_state.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

struct Sine {
    double table[4096];
    Sine() {
        for (int k = 0; k < 4096; ++k) table[k] = portable::sin(2.0 * M_PI * k / 4096);
    }
};

// The coefficients and their bound for one filter setting, as a voice's set-up makes them.
FilterCoefficients coefficientsOf(int type, float frequency, float resonance) {
    static const Sine sine;
    FilterModule m(0);
    m.values[kFrequency - kFilterFirst] = frequency;
    m.values[kResonance - kFilterFirst] = resonance;
    m.filterType = type;
    RowRecord rec{};
    rec.filterSeen = m.changeCount() + 1;
    const double totals[16] = {};
    filterSetup(rec, m, totals, sine.table);
    return rec.coefficients();
}

// The recursion run on from the history with no input: its largest output.
double freeResponsePeak(const WordState& w, int samples) {
    double x1 = w.x1, x2 = w.x2, y1 = w.y1, y2 = w.y2, peak = 0;
    for (int n = 0; n < samples; ++n) {
        const double y = w.b0 * 0.0 + w.b1 * x1 + w.b2 * x2 - w.a1 * y1 - w.a2 * y2;
        x2 = x1, x1 = 0.0, y2 = y1, y1 = y;
        peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

// A history that the filter `from` leaves after a while on a saw-like input, as at a move.
void settleUnder(WordState& w, const FilterCoefficients& from, int samples) {
    w.x1 = w.x2 = w.y1 = w.y2 = 0;
    for (int n = 0; n < samples; ++n) {
        const double x = 2.0 * ((n * 37) % 400) / 400.0 - 1.0;
        const double y = from.b0 * x + from.b1 * w.x1 + from.b2 * w.x2 - from.a1 * w.y1 - from.a2 * w.y2;
        w.x2 = w.x1, w.x1 = x, w.y2 = w.y1, w.y1 = y;
    }
}

// Never below the recursion's own peak; within 20 % of it where the filter rings (complex
// poles with resonance from 0.6; 0.85 of it at worst, where a corner of 0.7 decays much in a
// cycle), which is what lets the guard's margin sit near the sizes bounded switching reaches.
TEST(FilterFreeResponse, BoundsTheRecursionAndIsCloseWhereItRings) {
    const int types[] = {kFilterLowPass, kFilterHighPass, kFilterBandPass};
    const float frequencies[] = {0.0f, 0.0331f, 0.3f, 0.7f, 1.0f};
    const float resonances[] = {0.0f, 0.3f, 0.6f, 1.0f};
    const double arbitrary[][4] = {{1, -1, 1, -1}, {1, 1, 1, 1}, {0, 0, 0.5, -0.25}, {0.3, -0.7, 0, 0}, {-1, 0.2, 3, 2.9}};
    int complexCases = 0, realCases = 0;
    for (int type : types)
        for (float f : frequencies)
            for (float q : resonances) {
                const FilterCoefficients c = coefficientsOf(type, f, q);
                (c.bound.complexPoles ? complexCases : realCases)++;
                WordState w{};
                w.coefficients() = c;
                auto check = [&](const std::string& from) {
                    const double reach = kernel::ringingReach(w);
                    const double peak = freeResponsePeak(w, 60000);
                    const std::string what = "type " + std::to_string(type) + ", frequency " + std::to_string(f) +
                                             ", resonance " + std::to_string(q) + ", from " + from;
                    ASSERT_TRUE(std::isfinite(reach)) << what;
                    EXPECT_LE(peak, reach * (1 + 1e-9)) << what;
                    if (c.bound.complexPoles && q >= 0.6f) {
                        EXPECT_GE(peak, 0.8 * reach) << what;
                    }
                };
                for (const auto& s : arbitrary) {
                    w.x1 = s[0], w.x2 = s[1], w.y1 = s[2], w.y2 = s[3];
                    check("the history " + std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                          std::to_string(s[2]) + " " + std::to_string(s[3]));
                }
                for (int fromType : types)
                    for (float fromF : {0.0f, 0.5f, 1.0f}) {
                        settleUnder(w, coefficientsOf(fromType, fromF, 0.85f), 3000);
                        check("type " + std::to_string(fromType) + " at " + std::to_string(fromF));
                    }
            }
    EXPECT_GT(complexCases, 0);
    EXPECT_GT(realCases, 0);
}

// A history that is not finite has no finite measure, so the guard clears it.
TEST(FilterFreeResponse, AHistoryThatIsNotFiniteIsNotFinite) {
    for (float q : {0.0f, 1.0f}) {
        WordState w{};
        w.coefficients() = coefficientsOf(kFilterLowPass, 0.0f, q);
        for (double bad : {double(INFINITY), double(NAN), -double(INFINITY)}) {
            w.x1 = 0.1, w.x2 = 0.2, w.y1 = bad, w.y2 = 0.3;
            EXPECT_FALSE(std::isfinite(kernel::ringingReach(w))) << "resonance " << q << ", y1 " << bad;
        }
    }
}

}  // namespace
}  // namespace velmora::test
