// A JACK server of the test's own (the dummy backend, under a name no other test uses) and a
// peer on it: a MIDI sender and an audio recorder, two clients so that the server runs them
// before and after the program under test in one cycle.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/standalone/child_process.h"

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace standalonetest {

class JackServer {
public:
    ~JackServer() { stop(); }
    // jackd -n NAME -d dummy -r 48000 -p 256; false when it does not answer in time.
    bool start(const std::string& name, const std::string& outputBase);
    void stop();
    const std::string& name() const { return name_; }

private:
    ChildProcess process_;
    std::string name_;
};

struct ScheduledMidi {
    uint32_t frame;  // the server's frame time
    uint8_t bytes[3];
};

class JackPeer {
public:
    static constexpr int kRate = 48000;

    ~JackPeer();
    bool open(const std::string& server);
    // The ports of client `target` that exist (names as jack_get_ports gives them).
    std::vector<std::string> portsOf(const std::string& target);
    // Sender to target's MIDI input, target's outputs to the recorder.
    bool connect(const std::string& target);
    // The server's frame time now.
    uint32_t now() const;
    // Plays the messages at their frames and records `frames` frames from the next cycle on.
    // Call before the first message is due; waits until the recording is full.
    bool play(const std::vector<ScheduledMidi>& messages, int frames);
    // The recording, and the server frame time of its first frame.
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    uint32_t recordStart() const { return recordStart_; }

private:
    static int onSend(uint32_t frames, void* self);
    static int onRecord(uint32_t frames, void* self);

    jack_client_t* sender_ = nullptr;
    jack_client_t* recorder_ = nullptr;
    jack_port_t* midiOut_ = nullptr;
    jack_port_t* in_[2] = {};
    std::vector<ScheduledMidi> messages_;
    std::atomic<size_t> nextMessage_{0};
    std::atomic<bool> sending_{false};
    std::vector<float> left_, right_;
    std::atomic<bool> recording_{false};
    std::atomic<size_t> recorded_{0};
    uint32_t recordStart_ = 0;
};

}  // namespace standalonetest
