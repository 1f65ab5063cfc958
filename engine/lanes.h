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

// 0 <= v < hi in every lane (false for NaN).
template <int N>
[[gnu::always_inline]] inline bool allWithin(typename Lanes<N>::D v, typename Lanes<N>::D hi) {
    if constexpr (N == 1) {
        return v >= 0 && v < hi;
    } else if constexpr (N == 2) {
        const __m128d a = __m128d(v);
        return _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(a, _mm_setzero_pd()), _mm_cmplt_pd(a, __m128d(hi)))) == 3;
#if defined(__AVX__)
    } else if constexpr (N == 4) {
        const __m256d a = __m256d(v);
        const __m256d in = _mm256_and_pd(_mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_GE_OQ),
                                         _mm256_cmp_pd(a, __m256d(hi), _CMP_LT_OQ));
        return _mm256_movemask_pd(in) == 15;
#endif
#if defined(__AVX512F__)
    } else if constexpr (N == 8) {
        const __m512d a = __m512d(v);
        return (_mm512_cmp_pd_mask(a, _mm512_setzero_pd(), _CMP_GE_OQ) &
                _mm512_cmp_pd_mask(a, __m512d(hi), _CMP_LT_OQ)) == 0xFF;
#endif
    } else {
        return all<N>((v >= 0.0) & (v < hi));
    }
}

// The larger of a and b where a > b, else b (b where either is NaN), as maxpd computes it.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D max(typename Lanes<N>::D a, typename Lanes<N>::D b) {
    if constexpr (N == 1) {
        return a > b ? a : b;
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
