// The filter set-up's coefficients for the voices of a word's lanes whose ticks fall at the
// same frame, computed together over Lanes<N>. Each lane performs the operations of
// filterCoefficients (setups.cpp) in the same order, so every voice gets exactly what its own
// set-up gives; lanes whose poles are real, or lanes of different filter types, take the
// scalar set-up.
//
// Included by word_kernel.h, in the namespace of the kernel path being built.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/base/portable_math.h"
#include "core/params/modules/filter_module.h"
#include "engine/lanes.h"
#include "engine/setups.h"
#include "engine/word_state.h"

namespace velmora::kernel::VELMORA_KERNEL_ISA {

template <int N>
[[gnu::always_inline]] inline typename lanes::Lanes<N>::D sqrtLanes(typename lanes::Lanes<N>::D v) {
    using D = typename lanes::Lanes<N>::D;
    if constexpr (N == 1) {
        return std::sqrt(v);
    } else if constexpr (N == 2) {
        return D(_mm_sqrt_pd(__m128d(v)));
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        return D(_mm256_sqrt_pd(__m256d(v)));
#endif
#if defined(__AVX512F__)
    } else if constexpr (N == 8) {
        return D(_mm512_maskz_sqrt_pd(0xFF, __m512d(v)));  // maskz: no undefined source to warn of
#endif
    } else {
        for (int l = 0; l < N; ++l) v[l] = std::sqrt(v[l]);
        return v;
    }
}

// filterCoefficientsLanes over two or more lanes.
template <int N>
[[gnu::always_inline]] inline void filterCoefficientsWide(const FilterInputs* in, FilterCoefficients* const* rec, unsigned due,
                                               const double* sine) {
    using L = lanes::Lanes<N>;
    using D = typename L::D;
    using I = typename L::I;
    int type = -1;
    bool sameType = true;
    for (int l = 0; l < N; ++l)
        if ((due >> l) & 1u) {
            sameType = sameType && (type < 0 || in[l].type == type);
            type = in[l].type;
        }
    if (!sameType) {
        for (int l = 0; l < N; ++l)
            if ((due >> l) & 1u) filterCoefficients(*rec[l], in[l], sine);
        return;
    }
    // Lanes that are not due compute from their last inputs (numbers in 0..1); their results
    // are left unused.
    const D f = lanes::build<N, D>([&](int l) { return in[l].frequency; });
    const D q = lanes::build<N, D>([&](int l) { return in[l].resonance; });

    // portable::sinCosFromTable: the corner's angle lies in 0..2.83, which needs no reduction.
    using namespace velmora::portable::detail;
    const D w = (f * f * f + 0.0003) * 2.827433388230814;
    constexpr double kStepsPerRadian = 4096 / 6.283185307179586;
    D t = w * kStepsPerRadian;
    t += 0.5;
    const D whole = __builtin_convertvector(__builtin_convertvector(t, I), D);
    const D k = lanes::select<N>(whole > t, whole - 1.0, whole);
    const D r = ((w - k * (kHalfPiHigh / 1024)) - k * (kHalfPiMid / 1024)) - k * (kHalfPiLow / 1024);
    const D z = r * r;
    const D sr = r - r * z * (1.0 / 6.0 - z * (1.0 / 120.0));
    const D cm = -(z * (0.5 - z * (1.0 / 24.0)));  // cos r - 1
    using U = typename L::U;
    const U n = U(__builtin_convertvector(k, I) & 4095);
    const D ts = lanes::gather<N>(sine, n), tc = lanes::gather<N>(sine, (n + 1024u) & 4095u);
    const D s = ts + (ts * cm + tc * sr);
    const D c = tc + (tc * cm - ts * sr);

    const D alpha = s / ((q * q * q + 0.0011) * 132.0);
    const D g = 1.0 / (1.0 + alpha);
    const D a1 = -2.0 * c * g;
    const D a2 = (1.0 - alpha) * g;
    D b0, b1, b2;
    switch (type) {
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
    for (int l = 0; l < N; ++l)
        if ((due >> l) & 1u) {
            FilterCoefficients& o = *rec[l];
            o.b0 = b0[l], o.b1 = b1[l], o.b2 = b2[l], o.a1 = a1[l], o.a2 = a2[l];
        }

    // boundOf where every due lane's poles are complex; otherwise boundOf itself, lane by lane.
    const D d = a1 * a1 - 4.0 * a2;
    unsigned complexLanes = lanes::bits<N>(d < 0.0);
    if ((complexLanes & due) != due) {
        for (int l = 0; l < N; ++l)
            if ((due >> l) & 1u) {
                FilterCoefficients& o = *rec[l];
                o.bound = boundOf(o.b0, o.b1, o.b2, o.a1, o.a2);
            }
        return;
    }
    const D h0 = b0, h1 = b1 - a1 * b0, h2 = b2 - a1 * h1 - a2 * h0;
    const D radius = sqrtLanes<N>(a2);
    const D sinTheta = sqrtLanes<N>(-0.25 * d) / radius;
    const D sum = h2 * h2 + a1 * h2 * h1 + a2 * h1 * h1;
    const D zero{};
    const D m = sqrtLanes<N>(lanes::select<N>(zero < sum, sum, zero));  // std::max(0.0, sum)
    const D modes = m / (sinTheta * (1.0 - radius));
    const D poles = 1.0 / ((1.0 - radius) * (1.0 - radius));
    const D spread = -1.0 / d;
    const D direct = (lanes::abs<N>(b0) + lanes::abs<N>(b1) + lanes::abs<N>(b2)) * poles;
    const D other = lanes::abs<N>(h0) + lanes::abs<N>(h1) + modes;
    const D gain = lanes::select<N>(other < direct, other, direct);  // std::min(direct, other)
    for (int l = 0; l < N; ++l)
        if ((due >> l) & 1u) {
            FilterBound& o = rec[l]->bound;
            o.gain = gain[l];
            o.complexPoles = true;
            o.pole1 = 0.0, o.pole2 = 0.0;
            o.spread = spread[l];
            o.reach = 0.0;
            o.decay = radius[l];
            o.tickFade = 0.0;
        }
}

// filterCoefficients for the lanes in `due` (bit l for lane l): from in[l] into *rec[l].
template <int N>
[[gnu::noinline]] void filterCoefficientsLanes(const FilterInputs* in, FilterCoefficients* const* rec, unsigned due,
                                               const double* sine) {
    if constexpr (N == 1) {
        if (due & 1u) filterCoefficients(*rec[0], in[0], sine);
    } else {
        filterCoefficientsWide<N>(in, rec, due, sine);
    }
}

}  // namespace velmora::kernel::VELMORA_KERNEL_ISA
