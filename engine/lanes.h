// Lanes<N>: N doubles worked on as one, one voice in each lane, over the compiler's vector
// extensions (N = 1 is a plain double). Every operation acts on each lane as the scalar
// operation acts on one double, so a loop written over Lanes<N> computes in each lane exactly
// what it computes for N = 1. Gathers use the wide table loads where the translation unit is
// built for a processor that has them.
#pragma once

#include <cstdint>
#include <type_traits>

#if defined(__AVX2__) || defined(__AVX512F__)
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

template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D splat(double x) {
    typename Lanes<N>::D v{};
    for (int l = 0; l < N; ++l) setLane(v, l, x);
    return v;
}

// A lane mask from a truth value per lane.
template <int N>
[[gnu::always_inline]] inline void setMask(typename Lanes<N>::M& m, int l, bool on) {
    if constexpr (N == 1) m = on;
    else m[l] = on ? -1 : 0;
}

template <int N>
[[gnu::always_inline]] inline bool any(typename Lanes<N>::M m) {
    if constexpr (N == 1) {
        return m;
    } else {
        bool r = false;
        for (int l = 0; l < N; ++l) r |= m[l] != 0;
        return r;
    }
}

template <int N>
[[gnu::always_inline]] inline bool all(typename Lanes<N>::M m) {
    if constexpr (N == 1) {
        return m;
    } else {
        bool r = true;
        for (int l = 0; l < N; ++l) r &= m[l] != 0;
        return r;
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

// t[i] in each lane.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D gather(const double* t, typename Lanes<N>::I i) {
    if constexpr (N == 1) {
        return t[i];
#if defined(__AVX2__)
    } else if constexpr (N == 4) {
        return typename Lanes<N>::D(_mm256_i32gather_pd(t, __m128i(i), 8));
#endif
#if defined(__AVX512F__)
    } else if constexpr (N == 8) {
        return typename Lanes<N>::D(_mm512_i32gather_pd(__m256i(i), t, 8));
#endif
    } else {
        typename Lanes<N>::D v;
        for (int l = 0; l < N; ++l) v[l] = t[i[l]];
        return v;
    }
}

// p[l][j] in lane l.
template <int N>
[[gnu::always_inline]] inline typename Lanes<N>::D load(double* const* p, int j) {
    typename Lanes<N>::D v{};
    for (int l = 0; l < N; ++l) setLane(v, l, p[l][j]);
    return v;
}

template <int N>
[[gnu::always_inline]] inline void store(double* const* p, int j, typename Lanes<N>::D v) {
    for (int l = 0; l < N; ++l) p[l][j] = lane(v, l);
}

}  // namespace velmora::lanes
