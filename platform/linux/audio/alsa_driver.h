// Sound through ALSA when no JACK server runs: a PCM device for the audio and a sequencer port
// for MIDI, so that a USB keyboard plays without a bridge.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/linux/audio/audio_driver.h"

namespace velmora::linux_platform {

struct AlsaSettings {
    const char* device = "default";
    unsigned rate = 0;    // 0: 48000 Hz or the nearest the device takes
    unsigned period = 0;  // frames; 0: 256 or the nearest the device takes
    const char* portName = "Velmora";
    // Subscribes the port to every hardware MIDI source when started.
    bool connect = true;
};

// The largest period the driver plays.
constexpr int kAlsaMaxPeriod = 4096;

// The PCM device open and set up; null with the reason in error when it cannot be. A missing
// sequencer is no failure: the driver then plays without MIDI input, and error holds a note
// saying so (empty when all is there).
std::unique_ptr<AudioDriver> openAlsaDriver(const AlsaSettings& settings, char* error, size_t capacity);

}  // namespace velmora::linux_platform
