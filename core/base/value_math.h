// Safe readings of parameter values. Values come from hosts and stored programs and may be
// NaN or huge; these helpers never invoke undefined behaviour on such input.
#pragma once

#include <cmath>
#include <cstdint>

namespace velmora {

// Truncation toward zero into an int; NaN gives 0, values beyond the int range saturate.
inline int truncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}

// Limits to lo..hi; NaN gives lo.
inline double clampTo(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return v;
}

inline double clamp01(double v) { return clampTo(v, 0.0, 1.0); }

}  // namespace velmora
