// Planar float buffers for one processing call, with the pointer arrays a
// plug-in's process functions take.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vsthost {

class AudioBlock {
public:
    AudioBlock() = default;
    AudioBlock(int32_t inputs, int32_t outputs, int32_t maxFrames);

    // Reallocates; every sample is zero afterwards.
    void resize(int32_t inputs, int32_t outputs, int32_t maxFrames);

    int32_t numInputs() const { return numInputs_; }
    int32_t numOutputs() const { return numOutputs_; }
    int32_t maxFrames() const { return maxFrames_; }

    std::span<float> input(int32_t channel);
    std::span<float> output(int32_t channel);
    std::span<const float> output(int32_t channel) const;

    void clearInputs();
    void clearOutputs();

    // Arrays to pass to processReplacing / process. They are never null and
    // always have at least one entry: a plug-in with no inputs is still
    // handed a valid array whose first pointer leads to silence.
    float** inputPointers() { return inputPtrs_.data(); }
    float** outputPointers() { return outputPtrs_.data(); }

private:
    int32_t numInputs_ = 0;
    int32_t numOutputs_ = 0;
    int32_t maxFrames_ = 0;
    std::vector<std::vector<float>> inputs_;
    std::vector<std::vector<float>> outputs_;
    std::vector<float> spare_;  // behind the pointer handed out for a missing side
    std::vector<float*> inputPtrs_;
    std::vector<float*> outputPtrs_;
};

// Peak and RMS of a span, for checks and meters.
float peakOf(std::span<const float> samples);
float rmsOf(std::span<const float> samples);

}  // namespace vsthost
