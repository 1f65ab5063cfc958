// MIDI at frames of a render, the rendered stereo signal, and measures of what came out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>


namespace velmora::test {

struct MidiAt {
    int64_t frame;  // absolute frame of the render
    uint8_t status, d1, d2;
};

struct Stereo {
    std::vector<float> left, right;
};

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
