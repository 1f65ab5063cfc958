// The instrument as the standalone program plays it: the plug-in object the plug-in binaries
// make, driven as a host drives it, with the driver's blocks and MIDI going straight to it.
#pragma once

#include <atomic>
#include <cstddef>

#include "core/plugin/synth_effect.h"
#include "performance/midi_event.h"
#include "performance/midi_input.h"
#include "platform/linux/audio/audio_driver.h"

namespace velmora::standalone {

class InstrumentHost final : public linux_platform::AudioClient {
public:
    // withEditor: make the editor object (false for a program without a window).
    explicit InstrumentHost(bool withEditor);
    ~InstrumentHost();
    InstrumentHost(const InstrumentHost&) = delete;
    InstrumentHost& operator=(const InstrumentHost&) = delete;

    // False when the plug-in object could not be made.
    bool ok() const { return effect_ != nullptr; }
    SynthEffect& effect() { return *effect_; }
    vst::AEffect& aeffect() { return *aeffect_; }

    // While no audio runs: the driver's rate and largest block, then resumed.
    void start(double sampleRate, int maxFrames);
    void stopAudio();

    // The program numbered 1..33 or named (exactly, else ignoring case); -1 when none is.
    int findProgram(const char* choice);
    void selectProgram(int program);

    // A size the editor asked its window to take (0 x 0 when none waits); the GUI thread.
    bool takeSizeRequest(int& width, int& height);

    void render(const linux_platform::DriverMidiEvent* events, int count, float* left, float* right,
                int frames) override;

private:
    static intptr_t hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);

    vst::AEffect* aeffect_ = nullptr;
    SynthEffect* effect_ = nullptr;
    double sampleRate_ = 48000.0;
    int capacity_ = 0;  // the largest block the engine was told of
    bool resumed_ = false;
    std::atomic<int> requestedWidth_{0};
    std::atomic<int> requestedHeight_{0};
    MidiEvent slice_[MidiInput::kMaxEventsPerCall] = {};
};

}  // namespace velmora::standalone
