// The filter coefficients that control ticks compute for several voices together give each
// voice the bits its own set-up gives: every filter type over corners and resonances, complex
// and real poles side by side, mixed types, and lanes that are not due left untouched.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#define VELMORA_KERNEL_ISA portable
#include "engine/setups_lanes.h"

namespace velmora::test {
namespace {

struct Sine {
    double table[4096];
    Sine() {
        for (int k = 0; k < 4096; ++k) table[k] = portable::sin(2.0 * M_PI * k / 4096);
    }
};
const Sine sine;

uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }

void expectSame(const FilterCoefficients& got, const FilterCoefficients& want, const FilterInputs& in) {
    SCOPED_TRACE(::testing::Message() << "type " << in.type << " frequency " << in.frequency << " resonance "
                                      << in.resonance);
    const double g[] = {got.b0, got.b1, got.b2, got.a1, got.a2, got.bound.gain, got.bound.pole1, got.bound.pole2,
                        got.bound.spread, got.bound.reach, got.bound.decay, got.bound.tickFade, got.postVolume};
    const double w[] = {want.b0, want.b1, want.b2, want.a1, want.a2, want.bound.gain, want.bound.pole1,
                        want.bound.pole2, want.bound.spread, want.bound.reach, want.bound.decay, want.bound.tickFade,
                        want.postVolume};
    for (int k = 0; k < 13; ++k) EXPECT_EQ(bitsOf(g[k]), bitsOf(w[k])) << "field " << k;
    EXPECT_EQ(got.bound.complexPoles, want.bound.complexPoles);
}

// The inputs N at a time through filterCoefficientsLanes<N> with the lanes of `due`, against
// filterCoefficients voice by voice; lanes not due keep what they had.
template <int N>
void checkTogether(const std::vector<FilterInputs>& all, unsigned due) {
    for (size_t first = 0; first + N <= all.size(); first += N) {
        FilterInputs in[N];
        FilterCoefficients together[N], alone[N];
        FilterCoefficients* rec[N];
        for (int l = 0; l < N; ++l) {
            in[l] = all[first + l];
            std::memset(&together[l], 0, sizeof together[l]);
            together[l].postVolume = 0.25;  // the set-up leaves the post volume to the record
            alone[l] = together[l];
            rec[l] = &together[l];
            if ((due >> l) & 1u) filterCoefficients(alone[l], in[l], sine.table);
        }
        kernel::portable::filterCoefficientsLanes<N>(in, rec, due, sine.table);
        for (int l = 0; l < N; ++l) expectSame(together[l], alone[l], in[l]);
    }
}

std::vector<FilterInputs> grid(int type) {
    std::vector<double> values;
    for (int k = 0; k <= 24; ++k) values.push_back(k / 24.0);
    values.push_back(1e-9);
    values.push_back(0.999999);
    std::vector<FilterInputs> in;
    for (double f : values)
        for (double q : values) in.push_back({f, q, type});
    return in;
}

TEST(FilterCoefficientsTogether, EveryLaneAsItsVoiceAlone) {
    int complexPoles = 0, realPoles = 0;
    for (int type = kFilterLowPass; type <= kFilterBandPass; ++type) {
        // Neighbouring corners and resonances share a call, so that lanes with complex and
        // with real poles meet in one.
        const std::vector<FilterInputs> in = grid(type);
        checkTogether<2>(in, 0x3);
        checkTogether<4>(in, 0xF);
        checkTogether<8>(in, 0xFF);
        for (const FilterInputs& i : in) {
            FilterCoefficients r{};
            filterCoefficients(r, i, sine.table);
            (r.bound.complexPoles ? complexPoles : realPoles)++;
        }
    }
    EXPECT_GT(complexPoles, 100);
    EXPECT_GT(realPoles, 100);
}

TEST(FilterCoefficientsTogether, SomeLanesDueAndMixedTypes) {
    const std::vector<FilterInputs> in = grid(kFilterLowPass);
    for (unsigned due : {0x1u, 0x2u, 0x5u, 0xAu, 0x7u}) checkTogether<4>(in, due);
    checkTogether<4>({{0.3, 0.6, kFilterLowPass},
                      {0.3, 0.6, kFilterBandPass},
                      {0.8, 0.1, kFilterHighPass},
                      {0.0, 1.0, kFilterBandPass}},
                     0xF);
}

}  // namespace
}  // namespace velmora::test
