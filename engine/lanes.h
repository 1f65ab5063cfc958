// Lanes<N>: N doubles worked on as one, one voice in each lane, over the compiler's vector
// extensions (N = 1 is a plain double). Every operation acts on each lane as the scalar
// operation acts on one double, so a loop written over Lanes<N> computes in each lane exactly
// what it computes for N = 1.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include <emmintrin.h>
#if defined(__AVX__)
#include <immintrin.h>
#endif

namespace velmora::lanes {

template <int N>
struct Lanes {
    typedef double D __attribute__((vector_size(8 * N)));
    typedef long long M __attribute__((vector_size(8 * N)));  // all ones where a comparison holds
    typedef int32_t I __attribute__((vector_size(4 * N)));
    typedef uint32_t U __attribute__((vector_size(4 * N)));
    typedef float F __attribute__((vector_size(4 * N)));
};

template <>
struct Lanes<1> {
    using D = double;
    using M = bool;
    using I = int32_t;
    using U = uint32_t;
    using F = float;
};

template <typename V>
[[gnu::always_inline]] inline auto lane(const V& v, int l) {
    if constexpr (std::is_arithmetic_v<V>) return v;
    else return v[l];
}

template <typename V, typename T>
[[gnu::always_inline]] inline void setLane(V& v, int l, T x) {
    if constexpr (std::is_arithmetic_v<V>) v = x;
    else v[l] = x;
}

// The vector whose lane l is f(l), built in registers (a vector loaded right after stores into
// its lanes would wait for them).
template <int N, typename V, typename F>
[[gnu::always_inline]] inline V build(F f) {
    if constexpr (N == 1) {
        return V(f(0));
    } else {
        return [&]<int... L>(std::integer_sequence<int, L...>) { return V{f(L)...}; }(std::make_integer_sequence<int, N>{});
    }
}

template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D splat(double x) {
    typename Lanes<N>::D v{};
    for (int l = 0; l < N; ++l) setLane(v, l, x);
    return v;
}

// A bit per lane, lane 0 in bit 0.
template <int N>
[[gnu::always_inline]] inline unsigned bits(typename Lanes<N>::M m) {
    if constexpr (N == 1) {
        return m ? 1u : 0u;
    } else if constexpr (N == 2) {
        return unsigned(_mm_movemask_pd(__m128d(m)));
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        return unsigned(_mm256_movemask_pd(__m256d(m)));
#endif
#if defined(__AVX512DQ__)
    } else if constexpr (N == 8) {
        return unsigned(_mm512_movepi64_mask(__m512i(m)));
#endif
    } else {
        unsigned r = 0;
        for (int l = 0; l < N; ++l) r |= m[l] != 0 ? 1u << l : 0u;
        return r;
    }
}

template <int N>
[[gnu::always_inline]] inline bool any(typename Lanes<N>::M m) {
    return bits<N>(m) != 0;
}

template <int N>
[[gnu::always_inline]] inline bool all(typename Lanes<N>::M m) {
    return bits<N>(m) == (1u << N) - 1;
}

// Whether a lane of v needs wrapping into 0 <= v < hi: true where v is below 0, at or above
// hi or NaN, and also at minus zero (the sign bit answers for the lower end), which wraps to
// itself. One comparison and the sign bits instead of two comparisons.
template <int N>
[[gnu::always_inline]] inline bool anyOutside(typename Lanes<N>::D v, typename Lanes<N>::D hi) {
    if constexpr (N == 1) {
        return !(v >= 0 && v < hi);
    } else if constexpr (N == 2) {
        const __m128d a = __m128d(v);
        return _mm_movemask_pd(_mm_or_pd(_mm_cmpnlt_pd(a, __m128d(hi)), a)) != 0;
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        const __m256d a = __m256d(v);
        return _mm256_movemask_pd(_mm256_or_pd(_mm256_cmp_pd(a, __m256d(hi), _CMP_NLT_UQ), a)) != 0;
#endif
#if defined(__AVX512DQ__)
    } else if constexpr (N == 8) {
        const __m512d a = __m512d(v);
        return (_mm512_cmp_pd_mask(a, __m512d(hi), _CMP_NLT_UQ) | _mm512_movepi64_mask(__m512i(a))) != 0;
#endif
    } else {
        return !all<N>((v >= 0.0) & (v < hi));
    }
}

// The larger of a and b where a > b, else b (b where either is NaN), as maxpd computes it.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D max(typename Lanes<N>::D a, typename Lanes<N>::D b) {
    if constexpr (N == 1) {
        return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(a), _mm_set_sd(b)));
    } else if constexpr (N == 2) {
        return typename Lanes<N>::D(_mm_max_pd(__m128d(a), __m128d(b)));
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        return typename Lanes<N>::D(_mm256_max_pd(__m256d(a), __m256d(b)));
#endif
#if defined(__AVX512F__)
    } else if constexpr (N == 8) {
        return typename Lanes<N>::D(_mm512_maskz_max_pd(0xFF, __m512d(a), __m512d(b)));
#endif
    } else {
        return a > b ? a : b;
    }
}

// yes where m holds, no elsewhere.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D select(typename Lanes<N>::M m, typename Lanes<N>::D yes,
                                                          typename Lanes<N>::D no) {
    if constexpr (N == 1) {
        return m ? yes : no;
    } else {
        using M = typename Lanes<N>::M;
        return typename Lanes<N>::D((M(yes) & m) | (M(no) & ~m));
    }
}

// v where it is a number, 0 where it is NaN.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D zeroNaN(typename Lanes<N>::D v) {
    if constexpr (N == 1) {
        const __m128d a = _mm_set_sd(v);
        return _mm_cvtsd_f64(_mm_and_pd(_mm_cmpord_sd(a, a), a));
    } else {
        return select<N>(v == v, v, typename Lanes<N>::D{});
    }
}

// Truncation toward zero, as int(double).
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::I toInt(typename Lanes<N>::D v) {
    if constexpr (N == 1) return int32_t(v);
    else return __builtin_convertvector(v, typename Lanes<N>::I);
}

// Rounding to float, as float(double).
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::F toFloat(typename Lanes<N>::D v) {
    if constexpr (N == 1) return float(v);
    else return __builtin_convertvector(v, typename Lanes<N>::F);
}

template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D abs(typename Lanes<N>::D v) {
    if constexpr (N == 1) {
        return __builtin_fabs(v);
    } else {
        using M = typename Lanes<N>::M;
        return typename Lanes<N>::D(M(v) & (M{} + 0x7FFFFFFFFFFFFFFFLL));
    }
}

// t[i] in each lane, by one load per lane: the processors' gather instructions take longer
// here than the loads they stand for. Unsigned indices need no sign extension.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D gather(const double* t, typename Lanes<N>::U i) {
    if constexpr (N == 1) {
        return t[i];
    } else {
        return build<N, typename Lanes<N>::D>([&](int l) { return t[i[l]]; });
    }
}

// The lanes' left and right samples, rounded to float, added into one frame of an output that
// they share, lane after lane: *left = ((*left + l[0]) + l[1]) + ..., and the same for *right,
// as the lanes' voices one by one would add them. Left and right go side by side through
// each add.
template <int N>
[[gnu::always_inline]] inline void addInLaneOrder(float* left, float* right, typename Lanes<N>::D l,
                                                  typename Lanes<N>::D r) {
    // (left, right, -, -) plus the samples of lanes k and k + 1, packed (l[k], r[k], l[k + 1],
    // r[k + 1]), one lane after the other.
    auto addPair = [](__m128 acc, __m128 pair) { return _mm_add_ps(_mm_add_ps(acc, pair), _mm_movehl_ps(pair, pair)); };
    auto frame = [&] { return _mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right)); };
    auto store = [&](__m128 acc) {
        _mm_store_ss(left, acc);
        _mm_store_ss(right, _mm_shuffle_ps(acc, acc, 1));
    };
    if constexpr (N == 1) {
        *left += float(l);
        *right += float(r);
    } else if constexpr (N == 2) {
        store(addPair(frame(), _mm_unpacklo_ps(_mm_cvtpd_ps(__m128d(l)), _mm_cvtpd_ps(__m128d(r)))));
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        const __m128 lf = _mm256_cvtpd_ps(__m256d(l)), rf = _mm256_cvtpd_ps(__m256d(r));
        store(addPair(addPair(frame(), _mm_unpacklo_ps(lf, rf)), _mm_unpackhi_ps(lf, rf)));
#endif
#if defined(__AVX512F__)
    } else if constexpr (N == 8) {
        const __m256 lf = __m256(toFloat<N>(l)), rf = __m256(toFloat<N>(r));
        const __m128 l0 = _mm256_castps256_ps128(lf), r0 = _mm256_castps256_ps128(rf);
        const __m128 l1 = _mm256_extractf128_ps(lf, 1), r1 = _mm256_extractf128_ps(rf, 1);
        const __m128 acc = addPair(addPair(frame(), _mm_unpacklo_ps(l0, r0)), _mm_unpackhi_ps(l0, r0));
        store(addPair(addPair(acc, _mm_unpacklo_ps(l1, r1)), _mm_unpackhi_ps(l1, r1)));
#endif
    } else {
        float sl = *left, sr = *right;
        for (int k = 0; k < N; ++k) sl += float(l[k]), sr += float(r[k]);
        *left = sl;
        *right = sr;
    }
}

// p[0..N) into the lanes, lane l from p[l].
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D load(const double* p) {
    typename Lanes<N>::D v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <int N>
[[gnu::always_inline]] inline void store(double* p, typename Lanes<N>::D v) {
    __builtin_memcpy(p, &v, sizeof v);
}

}  // namespace velmora::lanes
