/*
 * Allocates zero-filled sample storage per channel and keeps parallel arrays of raw pointers into
 * it for the plug-in. resize builds both together, so earlier pointers and spans must not be used
 * after it. A side without channels gets a single pointer to spare_.
 */
#include "host/audio_block.h"

#include <algorithm>
#include <cmath>

namespace vsthost {

AudioBlock::AudioBlock(int32_t inputs, int32_t outputs, int32_t maxFrames) {
    resize(inputs, outputs, maxFrames);
}

void AudioBlock::resize(int32_t inputs, int32_t outputs, int32_t maxFrames) {
    // Negative counts become 0 before the casts to size_t, where -1 would turn into a huge
    // allocation.
    numInputs_ = std::max(inputs, 0);
    numOutputs_ = std::max(outputs, 0);
    maxFrames_ = std::max(maxFrames, 0);
    const auto frames = static_cast<std::size_t>(maxFrames_);
    inputs_.assign(static_cast<std::size_t>(numInputs_), std::vector<float>(frames, 0.0f));
    outputs_.assign(static_cast<std::size_t>(numOutputs_), std::vector<float>(frames, 0.0f));
    // At least one sample is kept, so the pointer leads to real storage even with zero frames.
    spare_.assign(std::max<std::size_t>(frames, 1), 0.0f);

    inputPtrs_.clear();
    for (auto& channel : inputs_) inputPtrs_.push_back(channel.data());
    if (inputPtrs_.empty()) inputPtrs_.push_back(spare_.data());
    outputPtrs_.clear();
    for (auto& channel : outputs_) outputPtrs_.push_back(channel.data());
    if (outputPtrs_.empty()) outputPtrs_.push_back(spare_.data());
}

std::span<float> AudioBlock::input(int32_t channel) {
    return inputs_.at(static_cast<std::size_t>(channel));
}

std::span<float> AudioBlock::output(int32_t channel) {
    return outputs_.at(static_cast<std::size_t>(channel));
}

std::span<const float> AudioBlock::output(int32_t channel) const {
    return outputs_.at(static_cast<std::size_t>(channel));
}

void AudioBlock::clearInputs() {
    for (auto& channel : inputs_) std::fill(channel.begin(), channel.end(), 0.0f);
    // spare_ may also have stood in for a missing output, so whatever was written there is wiped
    // before it serves as input again.
    std::fill(spare_.begin(), spare_.end(), 0.0f);
}

void AudioBlock::clearOutputs() {
    for (auto& channel : outputs_) std::fill(channel.begin(), channel.end(), 0.0f);
}

float peakOf(std::span<const float> samples) {
    float peak = 0.0f;
    // A NaN sample compares false here and leaves the peak unchanged.
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float rmsOf(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace vsthost
