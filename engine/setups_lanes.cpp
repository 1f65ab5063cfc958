/*
 * Computes filter coefficients and their gain bounds for several voices, two at a time in SSE2
 * lanes. The entry point pairs neighbouring records, and a pair of one filter type takes the
 * vector path, while mixed pairs and an odd last record take the scalar set-up. The vector path
 * repeats the scalar arithmetic step by step and returns to the scalar bound when either lane has
 * real poles.
 */
#include "engine/setups_lanes.h"

#include <emmintrin.h>

#include "core/base/portable_math.h"
#include "engine/lanes.h"

namespace velmora {

namespace {

using L = lanes::Lanes<2>;
using D = L::D;
using M = L::M;
using I = L::I;

[[gnu::always_inline]] inline D sqrtOf(D v) { return D(_mm_sqrt_pd(__m128d(v))); }
[[gnu::always_inline]] inline D fabsOf(D v) { return lanes::abs<2>(v); }
// Drops the fraction toward zero by a round trip through integers, so v must fit an integer lane.
[[gnu::always_inline]] inline D wholeOf(D v) { return __builtin_convertvector(__builtin_convertvector(v, I), D); }

// portable::sinCosFromTable for angles that need no reduction (0 <= x < 2^20, as the corner's
// angle always is).
[[gnu::always_inline]] inline void sinCosFromTable(const double* table, D x, D& s, D& c) {
    using namespace portable::detail;
    constexpr double kStepsPerRadian = 4096 / 6.283185307179586;
    D t = x * kStepsPerRadian;
    t += 0.5;
    const D i = wholeOf(t);
    // Truncation rounds a negative t up, so one step is taken back to give a floor. At frequency
    // 1, x is about 2.8283 and t about 1844.25, so k is 1844 and r is about a quarter step below
    // it.
    const D k = lanes::select<2>(i > t, i - 1.0, i);
    const D r = ((x - k * (kHalfPiHigh / 1024)) - k * (kHalfPiMid / 1024)) - k * (kHalfPiLow / 1024);
    const D z = r * r;
    const D sr = r - r * z * (1.0 / 6.0 - z * (1.0 / 120.0));
    const D cm = -(z * (0.5 - z * (1.0 / 24.0)));  // cos r - 1
    const I n = __builtin_convertvector(k, I) & 4095;
    // The cosine is the sine a quarter cycle on, 1024 entries of 4096; the mask wraps the index
    // past the table's end.
    const D ts = {table[n[0]], table[n[1]]}, tc = {table[(n[0] + 1024) & 4095], table[(n[1] + 1024) & 4095]};
    s = ts + (ts * cm + tc * sr);
    c = tc + (tc * cm - ts * sr);
}

// boundOf for two lanes whose poles are both complex (a1^2 - 4 a2 < 0).
[[gnu::always_inline]] inline void complexBounds(D b0, D b1, D b2, D a1, D a2, D d, FilterBound* out[2]) {
    const D h0 = b0, h1 = b1 - a1 * b0, h2 = b2 - a1 * h1 - a2 * h0;
    const D r = sqrtOf(a2);
    const D sinTheta = sqrtOf(-0.25 * d) / r;
    const D sum = h2 * h2 + a1 * h2 * h1 + a2 * h1 * h1;
    const D zero{};
    // Rounding can leave the sum slightly below 0, which would make the root NaN.
    const D m = sqrtOf(lanes::select<2>(zero < sum, sum, zero));  // std::max(0.0, sum)
    const D modes = m / (sinTheta * (1.0 - r));
    const D poles = 1.0 / ((1.0 - r) * (1.0 - r));
    const D spread = -1.0 / d;
    const D direct = (fabsOf(b0) + fabsOf(b1) + fabsOf(b2)) * poles;
    const D other = fabsOf(h0) + fabsOf(h1) + modes;
    const D gain = lanes::select<2>(other < direct, other, direct);  // std::min(direct, other)
    for (int l = 0; l < 2; ++l) {
        // Zeroed first, so the fields that only real poles use hold 0.
        FilterBound f{};
        f.complexPoles = true;
        f.spread = spread[l];
        f.decay = r[l];
        f.gain = gain[l];
        *out[l] = f;
    }
}

// filterCoefficients for two records with the same filter type.
void coefficientsOfPair(RowRecord& r0, RowRecord& r1, const FilterInputs& i0, const FilterInputs& i1,
                        const double* sine) {
    const D f = {i0.frequency, i1.frequency}, q = {i0.resonance, i1.resonance};
    // The 0.0003 keeps the angle above 0 at frequency 0, and the largest stays below pi, so s and
    // alpha are positive and a2 stays below 1.
    const D w = (f * f * f + 0.0003) * 2.827433388230814;
    D s, c;
    sinCosFromTable(sine, w, s, c);
    const D alpha = s / ((q * q * q + 0.0011) * 132.0);
    const D g = 1.0 / (1.0 + alpha);
    const D a1 = -2.0 * c * g;
    const D a2 = (1.0 - alpha) * g;
    D b0, b1, b2;
    // Only the first lane's type is read: the caller must pair equal types.
    switch (i0.type) {
        case kFilterLowPass:
            b0 = (1.0 - c) * g * 0.5;
            b1 = (1.0 - c) * g;
            b2 = b0;
            break;
        case kFilterHighPass:
            b0 = (1.0 + c) * g * 0.5;
            b1 = -(1.0 + c) * g;
            b2 = b0;
            break;
        default:
            b0 = alpha * g;
            b1 = D{};
            b2 = -alpha * g;
            break;
    }
    RowRecord* rec[2] = {&r0, &r1};
    for (int l = 0; l < 2; ++l) {
        rec[l]->a1 = a1[l], rec[l]->a2 = a2[l];
        rec[l]->b0 = b0[l], rec[l]->b1 = b1[l], rec[l]->b2 = b2[l];
    }
    const D d = a1 * a1 - 4.0 * a2;
    // Poles turn real once resonance falls below about 0.186, where (q^3 + 0.0011) x 132 drops
    // under 1. One such lane sends both to the scalar bound.
    if (lanes::all<2>(d < 0.0)) {
        FilterBound* out[2] = {&r0.bound, &r1.bound};
        complexBounds(b0, b1, b2, a1, a2, d, out);
    } else {
        for (int l = 0; l < 2; ++l) rec[l]->bound = boundOf(b0[l], b1[l], b2[l], a1[l], a2[l]);
    }
}

}  // namespace

void filterCoefficientsTogether(RowRecord* const* rec, const FilterInputs* in, int n, const double* sine) {
    int i = 0;
    for (; i + 1 < n; i += 2) {
        if (in[i].type == in[i + 1].type) {
            coefficientsOfPair(*rec[i], *rec[i + 1], in[i], in[i + 1], sine);
        } else {
            filterCoefficients(*rec[i], in[i], sine);
            filterCoefficients(*rec[i + 1], in[i + 1], sine);
        }
    }
    // With n = 5 the loop handles 0 to 3 and record 4 is done here.
    if (i < n) filterCoefficients(*rec[i], in[i], sine);
}

}  // namespace velmora
