// Loop points from the loop markers that the user places in the signal view.
#pragma once

#include <cstdint>

#include "samples/playable_sample.h"

namespace velmora {

// No loop and the whole sample (end = frameCount) unless startMarker < endMarker with the
// start marker inside the view (x >= the view's x). Then both markers are limited to the
// view's columns and start = (s - x0) * frameCount / w, end = (e - x0 + 1) * frameCount / w
// in double precision; the loop is on only when 0 <= start < end <= frameCount. Markers are
// truncated toward zero; NaN reads as 0 (no marker).
LoopPoints loopFromMarkers(uint32_t frameCount, double startMarker, double endMarker);

// Truncation toward zero into an int; NaN gives 0 and values beyond the int range saturate.
int truncateValue(double v);

}  // namespace velmora
