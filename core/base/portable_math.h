// Sine, cosine and powers of two built from additions, multiplications and one rounding step
// alone, so every build gives the same numbers on every processor: libm picks processor-specific
// variants at run time (with and without fused multiply-add), and i686's uses the x87 unit.
// Errors stay within about one unit in the last place over the ranges the synth uses.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace velmora::portable {

namespace detail {

// pi/2 in three parts; the first two have 33 significant bits, so n times them is exact for
// the quadrant counts n below 2^20 that the reduction meets.
constexpr double kHalfPiHigh = 0x1.921fb54400000p+0;
constexpr double kHalfPiMid = 0x1.0b4611a600000p-34;
constexpr double kHalfPiLow = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;

// The nearest whole number to t (halves upward), for |t| below 2^31; std::floor is a library
// call on processors without SSE4.1.
constexpr double nearest(double t) {
    t += 0.5;
    const double i = double(int32_t(t));
    return i > t ? i - 1.0 : i;
}

// Taylor series on |r| <= pi/4, where the first omitted term lies far below the last place.
inline double sinKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 355687428096000.0;         // -1/17!
    p = p * z + 1.0 / 1307674368000.0;           // 1/15!
    p = p * z - 1.0 / 6227020800.0;              // -1/13!
    p = p * z + 1.0 / 39916800.0;                // 1/11!
    p = p * z - 1.0 / 362880.0;                  // -1/9!
    p = p * z + 1.0 / 5040.0;                    // 1/7!
    p = p * z - 1.0 / 120.0;                     // -1/5!
    p = p * z + 1.0 / 6.0;                       // 1/3!
    return r - r * z * p;
}

inline double cosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0;        // -1/18!
    p = p * z + 1.0 / 20922789888000.0;          // 1/16!
    p = p * z - 1.0 / 87178291200.0;             // -1/14!
    p = p * z + 1.0 / 479001600.0;               // 1/12!
    p = p * z - 1.0 / 3628800.0;                 // -1/10!
    p = p * z + 1.0 / 40320.0;                   // 1/8!
    p = p * z - 1.0 / 720.0;                     // -1/6!
    p = p * z + 1.0 / 24.0;                      // 1/4!
    return 1.0 - (0.5 * z - z * z * p);
}

// A finite angle brought below 2^20 by whole cycles (fmod is exact), so the quadrant and
// table counts fit their conversions; such angles have lost their precision anyway.
inline double withinReach(double x) {
    return (x > -1048576.0 && x < 1048576.0) ? x : std::fmod(x, 6.283185307179586);
}

}  // namespace detail

// Sine and cosine of x, for |x| below about 10^5 (beyond it the result loses precision but
// stays deterministic); NaN for values that are not finite.
inline void sinCos(double x, double& s, double& c) {
    using namespace detail;
    if (!(x - x == 0.0)) {  // infinite or NaN
        s = c = x - x;
        return;
    }
    x = withinReach(x);
    const double n = nearest(x * kTwoOverPi);
    const double r = ((x - n * kHalfPiHigh) - n * kHalfPiMid) - n * kHalfPiLow;
    const double sr = sinKernel(r), cr = cosKernel(r);
    switch (int32_t(n) & 3) {
        case 0: s = sr, c = cr; break;
        case 1: s = cr, c = -sr; break;
        case 2: s = -sr, c = -cr; break;
        default: s = -cr, c = sr; break;
    }
}

inline double sin(double x) {
    double s, c;
    sinCos(x, s, c);
    return s;
}

inline double cos(double x) {
    double s, c;
    sinCos(x, s, c);
    return c;
}

// Sine and cosine of x from a table of one cycle, table[k] = sin(2 pi k / 4096), and short
// series for the distance to the nearest entry (at most pi / 4096); for |x| below about 10^5.
// A fraction of sinCos's work; the error is absolute, a few units of the last place of 1, as
// the table's entries are the sines of the doubles nearest 2 pi k / 4096.
inline void sinCosFromTable(const double* table, double x, double& s, double& c) {
    using namespace detail;
    if (!(x - x == 0.0)) {
        s = c = x - x;
        return;
    }
    x = withinReach(x);
    // The step 2 pi / 4096 is pi/2 / 1024, so its parts are those of pi/2 scaled exactly.
    constexpr double kStepsPerRadian = 4096 / 6.283185307179586;
    const double k = nearest(x * kStepsPerRadian);
    const double r = ((x - k * (kHalfPiHigh / 1024)) - k * (kHalfPiMid / 1024)) - k * (kHalfPiLow / 1024);
    const double z = r * r;
    const double sr = r - r * z * (1.0 / 6.0 - z * (1.0 / 120.0));
    const double cm = -(z * (0.5 - z * (1.0 / 24.0)));  // cos r - 1
    const int i = int32_t(k) & 4095;
    const double ts = table[i], tc = table[(i + 1024) & 4095];
    s = ts + (ts * cm + tc * sr);
    c = tc + (tc * cm - ts * sr);
}

namespace detail {

// e^g by its Taylor series to the 13th power, for |g| <= ln2 / 2.
constexpr double expSeries13(double g) {
    double p = 1.0 / 6227020800.0;
    p = p * g + 1.0 / 479001600.0;
    p = p * g + 1.0 / 39916800.0;
    p = p * g + 1.0 / 3628800.0;
    p = p * g + 1.0 / 362880.0;
    p = p * g + 1.0 / 40320.0;
    p = p * g + 1.0 / 5040.0;
    p = p * g + 1.0 / 720.0;
    p = p * g + 1.0 / 120.0;
    p = p * g + 1.0 / 24.0;
    p = p * g + 1.0 / 6.0;
    p = p * g + 0.5;
    return 1.0 + (g + g * g * p);
}

// 2^(k / 64) for k = -32..32, computed by the compiler.
struct Exp2Steps {
    double v[65];
};
constexpr Exp2Steps makeExp2Steps() {
    Exp2Steps t{};
    for (int k = -32; k <= 32; ++k) t.v[k + 32] = expSeries13((k / 64.0) * kLn2);
    return t;
}
inline constexpr Exp2Steps kExp2Steps = makeExp2Steps();

}  // namespace detail

// 2^x; exact for whole numbers x, 0 below the normal range, infinity above it. 2^x is split
// into 2^n x 2^(k/64) x e^g with |g| <= ln2 / 128, where six terms of the series suffice.
inline double exp2(double x) {
    using namespace detail;
    if (!(x == x)) return x;
    if (x >= 1024.0) return HUGE_VAL;
    if (x < -1022.0) return 0.0;
    double n = nearest(x);
    if (n > 1023.0) n = 1023.0;  // 2^1023.5 still fits
    const double f = x - n;              // exact, in -1/2..1/2
    const double k = nearest(f * 64.0);  // -32..32
    const double g = (f - k * (1.0 / 64)) * kLn2;  // the difference is exact
    double p = 1.0 / 720.0;
    p = p * g + 1.0 / 120.0;
    p = p * g + 1.0 / 24.0;
    p = p * g + 1.0 / 6.0;
    p = p * g + 0.5;
    const double t = kExp2Steps.v[int(k) + 32];
    const double e = t + t * (g + g * g * p);
    const double scale = std::bit_cast<double>(uint64_t(int32_t(n) + 1023) << 52);
    return e * scale;
}

}  // namespace velmora::portable
