/*
 * Builds the MIDI events that the render helpers take and measures the signal they return. Ranges
 * include from and exclude to, and to is cut to the signal's length, so the default end reaches
 * the last sample.
 */
#include "tests/support/signal_measures.h"

#include <algorithm>
#include <cmath>

namespace velmora::test {

MidiAt noteOn(int64_t frame, int note, int velocity) { return {frame, 0x90, uint8_t(note), uint8_t(velocity)}; }
MidiAt noteOff(int64_t frame, int note) { return {frame, 0x80, uint8_t(note), 0}; }
MidiAt controller(int64_t frame, int cc, int value) { return {frame, 0xB0, uint8_t(cc), uint8_t(value)}; }

double peak(const std::vector<float>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    double p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, double(std::fabs(x[i])));
    return p;
}

double rms(const std::vector<float>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    // Keeps an empty range from dividing by zero, and a reversed one from wrapping the unsigned
    // difference.
    if (to <= from) return 0;
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(to - from));
}

int64_t firstAbove(const std::vector<float>& x, double threshold) {
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold) return int64_t(i);
    return -1;
}

double zeroCrossingHz(const std::vector<float>& x, double sampleRate, size_t from, size_t to) {
    to = std::min(to, x.size());
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            // Places the crossing between the two samples by linear interpolation: -0.25 at index
            // 10 and 0.75 at 11 give 10.25.
            const double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    // n crossings span n - 1 periods: 11 crossings over 1000 samples at 44100 Hz give 441 Hz.
    return (count - 1) * sampleRate / (last - first);
}

}  // namespace velmora::test
