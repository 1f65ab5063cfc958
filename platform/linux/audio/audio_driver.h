// What the standalone program's sound drivers (JACK, ALSA) share: the client that renders each
// block, and the driver itself. The driver owns the audio thread; the client is called on it.
#pragma once

#include <cstdint>

namespace velmora::linux_platform {

// One MIDI message of at most three bytes at a frame of the block.
struct DriverMidiEvent {
    int32_t frame;
    uint8_t bytes[3];
};

// The most MIDI messages a driver hands over with one block; later ones wait or are dropped.
constexpr int kDriverMaxEvents = 4096;

class AudioClient {
public:
    // Audio thread: the block's MIDI in frame order, then `frames` samples for each output.
    // Must not allocate, lock or call the system.
    virtual void render(const DriverMidiEvent* events, int count, float* left, float* right, int frames) = 0;

protected:
    ~AudioClient() = default;
};

class AudioDriver {
public:
    virtual ~AudioDriver() = default;
    // The server's or the device's format, known once the driver is open.
    virtual double sampleRate() const = 0;
    virtual int maxFrames() const = 0;
    // Starts calling the client; false with failure() set when it cannot.
    virtual bool start(AudioClient& client) = 0;
    // Stops calling the client and gives the server or device back.
    virtual void stop() = 0;
    // False once the server or the device went away on its own.
    virtual bool alive() const = 0;
    // What went wrong last, for the user; empty when nothing did.
    virtual const char* failure() const = 0;
};

}  // namespace velmora::linux_platform
