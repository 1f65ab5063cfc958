// Flushes subnormal numbers to zero for the life of the guard (a rendered block), so decaying
// filters and release tails cost no more than a steady note, and masks every floating-point
// exception, since the lane loops compute lane values they then discard (0/0 at the table's
// zero entry) and a host may have unmasked traps. The caller's mode is restored.
#pragma once

#if defined(__SSE2__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace velmora {

class DenormalGuard {
public:
#if defined(__SSE2__) || defined(__x86_64__)
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    static constexpr unsigned kMaskAllExceptions = 0x1F80;
    DenormalGuard() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero | kMaskAllExceptions);
    }
    ~DenormalGuard() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#else
    DenormalGuard() = default;
#endif
public:
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;
};

}  // namespace velmora
