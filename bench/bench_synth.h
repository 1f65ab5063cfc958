// One instance of the instrument driven as a host's audio thread drives it: parameters by host
// index, notes through processEvents, blocks of 256 frames through processReplacing.
#pragma once

#include <memory>
#include <vector>

#include "core/plugin/synth_effect.h"
#include "platform/fake/fake_services.h"

namespace velmora::bench {

constexpr int kBlock = 256;
constexpr double kSampleRate = 44100.0;

// The chords the benchmarks hold: one note, and nine notes for a full voice list.
std::vector<int> heldNotes(int voices);

class BenchSynth {
public:
    BenchSynth();
    ~BenchSynth();
    BenchSynth(const BenchSynth&) = delete;
    BenchSynth& operator=(const BenchSynth&) = delete;

    SynthEffect& synth() { return *synth_; }
    const VoiceList& voices() const { return synth_->engine().voices(); }

    void setProgram(int program) { synth_->setProgram(program); }
    // Row parameter by its row-local index, as the host sets it.
    void setRowParam(int row, int rowLocal, float value);

    // MIDI at the given offsets, handed to the instance before the next block.
    void noteOn(int note, int velocity = 100, int offset = 0);
    void noteOff(int note, int offset = 0);
    // Any other channel message (controllers, pitch bend) at an offset.
    void message(int status, int d1, int d2, int offset = 0);
    // Starts every note of `notes` that no voice plays; voices that ended come back.
    void retrigger(const std::vector<int>& notes);

    // Hands the queued MIDI to the instance; renderBlock does this first.
    void deliverEvents();
    // One block of kBlock frames, or of fewer.
    void renderBlock(int frames = kBlock);
    void renderSeconds(double seconds);
    const float* left() const { return left_.data(); }
    const float* right() const { return right_.data(); }

private:
    FakeServices services_;
    std::unique_ptr<SynthEffect> synth_;
    std::vector<vst::VstMidiEvent> pending_;
    std::vector<float> left_, right_;
};

}  // namespace velmora::bench
