#pragma once

#include <cstdint>

namespace velmora::linux_platform {

// Milliseconds of CLOCK_MONOTONIC, wrapping at 2^32.
uint32_t monotonicMilliseconds();

}  // namespace velmora::linux_platform
