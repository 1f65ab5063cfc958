/*
 * Maps two marker columns of the signal view to a frame range, with the whole sample as the
 * fallback.
 */
#include "samples/loop_markers.h"

#include "samples/signal_view.h"

namespace velmora {

int truncateValue(double v) {
    // NaN must be caught first: it fails both range tests below, and converting it to int is
    // undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}

LoopPoints loopFromMarkers(uint32_t frameCount, double startMarker, double endMarker) {
    const double frames = frameCount;
    LoopPoints loop;
    loop.end = frames;
    if (frameCount == 0) return loop;
    int s = truncateValue(startMarker);
    int e = truncateValue(endMarker);
    constexpr int x0 = kSignalViewX;
    constexpr int last = kSignalViewX + kSignalViewWidth - 1;
    if (!(s < e && s >= x0)) return loop;
    if (s > last) s = last;
    if (e > last) e = last;
    const double start = double(s - x0) * frames / kSignalViewWidth;
    // The + 1 includes the end marker's own column, so e == last gives exactly frames.
    const double end = double(e - x0 + 1) * frames / kSignalViewWidth;
    if (start >= 0.0 && start < end && end <= frames) {
        loop.flag = 1;
        loop.start = start;
        loop.end = end;
    }
    return loop;
}

}  // namespace velmora
