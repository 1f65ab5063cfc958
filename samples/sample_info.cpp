#include "samples/sample_info.h"

#include <cmath>
#include <cstdio>

namespace velmora {

void sampleInfoText(const SampleSlot& slot, char* text, size_t capacity, int c) {
    if (text == nullptr || capacity == 0) return;
    const char* channel = c == 0 ? "Left" : c == 1 ? "Right" : "Mono";
    // A loaded rate lies in 1..4294967295, which needs more than 32 signed bits.
    const double rate = slot.sampleRate;
    const long long wholeRate = (rate >= 0.0 && rate <= 4294967295.0) ? (long long)std::trunc(rate) : 0;
    snprintf(text, capacity, "%d-bit, %lldHz, %s", int(slot.bitsPerSample), wholeRate, channel);
}

}  // namespace velmora
