// Sound through a running JACK server: a client with two audio outputs and a MIDI input.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/linux/audio/audio_driver.h"

namespace velmora::linux_platform {

struct JackSettings {
    const char* clientName = "Velmora";
    // Connects the outputs to the first two physical playback ports and every physical MIDI
    // source to the input when started.
    bool connect = true;
};

// A driver on the server JACK's environment names (never starting one); null with the reason
// in error when no server answers.
std::unique_ptr<AudioDriver> openJackDriver(const JackSettings& settings, char* error, size_t capacity);

}  // namespace velmora::linux_platform
