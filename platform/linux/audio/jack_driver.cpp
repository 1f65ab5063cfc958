/*
 * Plays through a running JACK server as a client with two audio outputs and one MIDI input.
 * openJackDriver opens the client and registers the ports; start installs the callbacks, activates
 * the client and, if asked, wires it to the physical ports. From then on the server sets the pace:
 * each cycle it calls process, which copies the MIDI input into a fixed array and lets the
 * AudioClient render straight into the port buffers. If the server goes away, a callback records
 * the reason and turns alive false.
 */
#include "platform/linux/audio/jack_driver.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace velmora::linux_platform {
namespace {

constexpr size_t kFailureSize = 256;

class JackDriver final : public AudioDriver {
public:
    // Takes over the open client: stop, which the destructor also calls, closes it.
    JackDriver(jack_client_t* client, bool connect) : client_(client), connect_(connect) {}
    ~JackDriver() override { stop(); }

    bool registerPorts() {
        left_ = jack_port_register(client_, "out_left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        right_ = jack_port_register(client_, "out_right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        midi_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        return left_ && right_ && midi_;
    }

    // Asked of the server on each call, so this and maxFrames need the client that stop closes.
    double sampleRate() const override { return double(jack_get_sample_rate(client_)); }
    int maxFrames() const override { return int(jack_get_buffer_size(client_)); }

    bool start(AudioClient& client) override {
        renderer_ = &client;
        // The renderer and both callbacks are in place before activation, because JACK may run the
        // process callback as soon as the client is active.
        jack_set_process_callback(client_, &JackDriver::onProcess, this);
        jack_on_info_shutdown(client_, &JackDriver::onShutdown, this);
        if (jack_activate(client_) != 0) {
            setFailure("the JACK server refused to start the client");
            return false;
        }
        active_ = true;
        // JACK connects only the ports of an active client, so this has to follow jack_activate.
        if (connect_) connectPhysical();
        return true;
    }

    void stop() override {
        // A null client_ marks the driver as closed, so the destructor does nothing after an
        // explicit stop. Starting again takes a new driver.
        if (!client_) return;
        // After a shutdown the client is gone on the server's side; closing frees ours.
        if (active_ && alive_.load(std::memory_order_acquire)) jack_deactivate(client_);
        jack_client_close(client_);
        client_ = nullptr;
        active_ = false;
    }

    bool alive() const override { return alive_.load(std::memory_order_acquire); }
    const char* failure() const override { return failure_; }

private:
    static int onProcess(jack_nframes_t frames, void* self) {
        static_cast<JackDriver*>(self)->process(frames);
        return 0;
    }

    static void onShutdown(jack_status_t, const char* reason, void* arg) {
        auto* self = static_cast<JackDriver*>(arg);
        char text[kFailureSize];
        std::snprintf(text, sizeof text, "the JACK server went away (%s)", reason && *reason ? reason : "no reason given");
        // The text is written before the release store, so whoever sees alive() return false finds
        // the reason complete.
        self->setFailure(text);
        self->alive_.store(false, std::memory_order_release);
    }

    void process(jack_nframes_t frames) {
        // JACK may hand out different buffers each cycle, so the pointers are fetched anew and not
        // kept.
        auto* left = static_cast<float*>(jack_port_get_buffer(left_, frames));
        auto* right = static_cast<float*>(jack_port_get_buffer(right_, frames));
        void* midi = jack_port_get_buffer(midi_, frames);
        int count = 0;
        const uint32_t n = jack_midi_get_event_count(midi);
        for (uint32_t i = 0; i < n && count < kDriverMaxEvents; ++i) {
            jack_midi_event_t e;
            // A skipped event takes no slot, since count grows only below: of three events with
            // sizes 3, 0 and 2, the first and last land in events_[0] and events_[1]. The bytes
            // are copied because the event's buffer is valid only during this cycle.
            if (jack_midi_event_get(&e, midi, i) != 0 || e.size == 0 || e.size > 3) continue;
            DriverMidiEvent& out = events_[count++];
            out.frame = int32_t(e.time);
            out.bytes[0] = e.buffer[0];
            out.bytes[1] = e.size > 1 ? e.buffer[1] : 0;
            out.bytes[2] = e.size > 2 ? e.buffer[2] : 0;
        }
        renderer_->render(events_, count, left, right, int(frames));
    }

    // Our outputs to the first two physical playback ports (one port takes both), every
    // physical MIDI source to our input.
    void connectPhysical() {
        if (const char** playback = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsInput)) {
            // The list ends with a null, so with a single port playback[1] is null and the right
            // output also goes to playback[0]. The array belongs to JACK's allocator and is
            // released with jack_free.
            if (playback[0]) {
                jack_connect(client_, jack_port_name(left_), playback[0]);
                jack_connect(client_, jack_port_name(right_), playback[1] ? playback[1] : playback[0]);
            }
            jack_free(playback);
        }
        if (const char** sources = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsPhysical | JackPortIsOutput)) {
            for (int i = 0; sources[i]; ++i) jack_connect(client_, sources[i], jack_port_name(midi_));
            jack_free(sources);
        }
    }

    void setFailure(const char* text) {
        std::strncpy(failure_, text, sizeof failure_ - 1);
        // strncpy adds no terminator when the text fills its limit; a longer text is cut to 255
        // characters.
        failure_[sizeof failure_ - 1] = '\0';
    }

    jack_client_t* client_;
    bool connect_;
    bool active_ = false;
    jack_port_t* left_ = nullptr;
    jack_port_t* right_ = nullptr;
    jack_port_t* midi_ = nullptr;
    AudioClient* renderer_ = nullptr;
    std::atomic<bool> alive_{true};
    char failure_[kFailureSize] = {};
    DriverMidiEvent events_[kDriverMaxEvents] = {};
};

// JACK prints its own complaints when no server runs; the caller reports in one line.
void quiet(const char*) {}

}  // namespace

std::unique_ptr<AudioDriver> openJackDriver(const JackSettings& settings, char* error, size_t capacity) {
    // Set before the client is opened, as the attempt itself would otherwise print when no server
    // runs.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status{};
    jack_client_t* client = jack_client_open(settings.clientName, JackNoStartServer, &status);
    if (!client) {
        // The status is a set of bits, so the missing server is tested with a mask; other refusals
        // are reported as the raw value.
        if (status & JackServerFailed)
            std::snprintf(error, capacity, "no JACK server is running");
        else
            std::snprintf(error, capacity, "the JACK server refused the client (status 0x%x)", unsigned(status));
        return nullptr;
    }
    auto driver = std::make_unique<JackDriver>(client, settings.connect);
    if (!driver->registerPorts()) {
        std::snprintf(error, capacity, "the JACK server refused the client's ports");
        // Leaving here destroys the driver, which closes the client together with any ports it did
        // get.
        return nullptr;
    }
    return driver;
}

}  // namespace velmora::linux_platform
