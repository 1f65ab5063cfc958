// Driving an instance as a host's audio thread would, and measuring what comes out.
#pragma once

#include <cstdint>
#include <vector>

#include "core/synth_effect.h"

namespace velmora::test {

struct MidiAt {
    int64_t frame;  // absolute frame of the render
    uint8_t status, d1, d2;
};

struct Stereo {
    std::vector<float> left, right;
};

// Renders `frames` frames in blocks of `block`, handing each block its events.
Stereo render(SynthEffect& synth, const std::vector<MidiAt>& events, int64_t frames, int block = 256,
              bool replacing = true);

MidiAt noteOn(int64_t frame, int note, int velocity = 127);
MidiAt noteOff(int64_t frame, int note);
MidiAt controller(int64_t frame, int cc, int value);

double peak(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
double rms(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX);
// Index of the first sample whose magnitude exceeds the threshold, or -1.
int64_t firstAbove(const std::vector<float>& x, double threshold);
// Fundamental from upward zero crossings over a range, in Hz.
double zeroCrossingHz(const std::vector<float>& x, double sampleRate, size_t from, size_t to);

}  // namespace velmora::test
