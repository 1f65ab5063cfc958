/*
 * Starts a private jackd and puts two clients on it, one that sends timed MIDI and one that
 * records stereo audio. The test thread and the JACK callbacks share the message list and sample
 * buffers: play() fills them first and then raises the atomic flags, and the callbacks return
 * early while their flag is down. The order for a test is server start, open(), connect(), then
 * play(), whose result is read through left(), right() and recordStart().
 */
#include "tests/standalone/jack_rig.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace standalonetest {
namespace {

void quiet(const char*) {}

// JackNoStartServer makes an open without a server return null instead of launching one, which the
// retry loops count on. JackServerName is what makes the library read the extra server argument.
jack_client_t* openClient(const char* name, const std::string& server) {
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    return jack_client_open(name, jack_options_t(JackNoStartServer | JackServerName), &status, server.c_str());
}

}  // namespace

bool JackServer::start(const std::string& name, const std::string& outputBase) {
    name_ = name;
    if (!process_.start("/usr/bin/jackd", {"-n", name, "-d", "dummy", "-r", "48000", "-p", "256"}, {}, outputBase))
        return false;
    // The process being up does not mean the server takes clients yet, so a client that opens is
    // the proof. It is closed again at once.
    return waitFor([this] {
        jack_client_t* probe = openClient("probe", name_);
        if (!probe) return false;
        jack_client_close(probe);
        return true;
    });
}

void JackServer::stop() {
    if (!process_.running()) return;
    process_.signal(SIGTERM);
    // SIGTERM lets jackd shut down by itself; SIGKILL follows only when 10 seconds were not
    // enough, and the last wait reaps it.
    if (process_.wait(std::chrono::seconds(10)) < 0) process_.signal(SIGKILL);
    process_.wait(std::chrono::seconds(5));
}

JackPeer::~JackPeer() {
    if (sender_) jack_client_close(sender_);
    if (recorder_) jack_client_close(recorder_);
}

bool JackPeer::open(const std::string& server) {
    // A server just started may refuse a first client for a moment.
    waitFor([&] { return (sender_ = sender_ ? sender_ : openClient("test_sender", server)) != nullptr; }, std::chrono::seconds(3));
    // A client that is already open is kept, so a retry never opens a second one over it.
    waitFor([&] { return (recorder_ = recorder_ ? recorder_ : openClient("test_recorder", server)) != nullptr; }, std::chrono::seconds(3));
    if (!sender_ || !recorder_) return false;
    midiOut_ = jack_port_register(sender_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    in_[0] = jack_port_register(recorder_, "in_left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    in_[1] = jack_port_register(recorder_, "in_right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // Ports and callbacks are set up before jack_activate, since the callbacks may run as soon as
    // a client is active and use these ports.
    jack_set_process_callback(sender_, onSend, this);
    jack_set_process_callback(recorder_, onRecord, this);
    return midiOut_ && in_[0] && in_[1] && jack_activate(sender_) == 0 && jack_activate(recorder_) == 0;
}

std::vector<std::string> JackPeer::portsOf(const std::string& target) {
    std::vector<std::string> names;
    const std::string pattern = "^" + target + ":";
    // The target goes into a regular expression, anchored so that only that client's ports match.
    // A null answer means no match and leaves the list empty.
    if (const char** ports = jack_get_ports(sender_, pattern.c_str(), nullptr, 0)) {
        for (int i = 0; ports[i]; ++i) names.push_back(ports[i]);
        jack_free(ports);
    }
    return names;
}

bool JackPeer::connect(const std::string& target) {
    return jack_connect(sender_, jack_port_name(midiOut_), (target + ":midi_in").c_str()) == 0 &&
           jack_connect(recorder_, (target + ":out_left").c_str(), jack_port_name(in_[0])) == 0 &&
           jack_connect(recorder_, (target + ":out_right").c_str(), jack_port_name(in_[1])) == 0;
}

uint32_t JackPeer::now() const { return jack_frame_time(sender_); }

bool JackPeer::play(const std::vector<ScheduledMidi>& messages, int frames) {
    messages_ = messages;
    nextMessage_.store(0);
    left_.assign(size_t(frames), 0.0f);
    right_.assign(size_t(frames), 0.0f);
    recorded_.store(0);
    sending_.store(true);
    recording_.store(true);
    const bool full = waitFor([&] { return recorded_.load() >= size_t(frames); }, std::chrono::seconds(30));
    sending_.store(false);
    recording_.store(false);
    return full;
}

int JackPeer::onSend(uint32_t frames, void* arg) {
    auto* self = static_cast<JackPeer*>(arg);
    void* out = jack_port_get_buffer(self->midiOut_, frames);
    // An output port's MIDI buffer must be cleared every cycle, also when nothing is sent, or old
    // events could go out again.
    jack_midi_clear_buffer(out);
    if (!self->sending_.load()) return 0;
    const uint32_t start = jack_last_frame_time(self->sender_);
    for (size_t i = self->nextMessage_.load(); i < self->messages_.size(); ++i) {
        const ScheduledMidi& m = self->messages_[i];
        // The signed difference survives the wrap of the 32-bit frame time: frame 10 with start
        // 4294967290 gives 16. With start 768 and 256 frames, frame 1000 goes out at offset 232,
        // while frame 1100 waits for the next cycle. The break relies on messages sorted by frame;
        // a late one is sent at offset 0.
        const int32_t offset = int32_t(m.frame - start);
        if (offset >= int32_t(frames)) break;
        jack_midi_event_write(out, jack_nframes_t(std::max(offset, 0)), m.bytes, 3);
        self->nextMessage_.store(i + 1);
    }
    return 0;
}

int JackPeer::onRecord(uint32_t frames, void* arg) {
    auto* self = static_cast<JackPeer*>(arg);
    if (!self->recording_.load()) return 0;
    size_t at = self->recorded_.load();
    if (at == 0) self->recordStart_ = jack_last_frame_time(self->recorder_);
    const auto* l = static_cast<const float*>(jack_port_get_buffer(self->in_[0], frames));
    const auto* r = static_cast<const float*>(jack_port_get_buffer(self->in_[1], frames));
    // The last cycle is cut to what still fits: 1000 frames in cycles of 256 take three whole ones
    // and then 232. Once full, n is 0 and nothing more is copied.
    const size_t n = std::min(size_t(frames), self->left_.size() - at);
    std::copy(l, l + n, self->left_.begin() + long(at));
    std::copy(r, r + n, self->right_.begin() + long(at));
    self->recorded_.store(at + n);
    return 0;
}

}  // namespace standalonetest
