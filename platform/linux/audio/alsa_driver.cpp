/*
 * Plays stereo sound through an ALSA PCM device and takes MIDI from an ALSA sequencer port, with
 * one thread for each. openAlsaDriver sets up the PCM first, which must succeed, then the
 * sequencer, which may be absent; start launches the threads. The MIDI thread decodes sequencer
 * events into a ring; the audio thread drains it, has the client render one period, interleaves
 * that into the device's sample format and blocks in the write until the device takes it. A write
 * error that cannot be recovered ends the audio thread and shows through alive and failure.
 */
#include "platform/linux/audio/alsa_driver.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/linux/audio/midi_ring.h"

namespace velmora::linux_platform {
namespace {

constexpr size_t kFailureSize = 256;
constexpr unsigned kDefaultRate = 48000;
constexpr snd_pcm_uframes_t kDefaultPeriod = 256;
// The buffer is asked for as this many periods: by default 3 * 256 = 768 frames, or 16 ms at 48000
// Hz.
constexpr unsigned kPeriods = 3;

// The sample formats tried, best first, and how one sample is written in each.
enum class Sample { Float, S32, S16 };
struct FormatChoice {
    snd_pcm_format_t format;
    Sample sample;
    int bytes;
};
constexpr FormatChoice kFormats[] = {
    {SND_PCM_FORMAT_FLOAT_LE, Sample::Float, 4},
    {SND_PCM_FORMAT_S32_LE, Sample::S32, 4},
    {SND_PCM_FORMAT_S16_LE, Sample::S16, 2},
};

// A float in -1..1 as a little-endian integer sample of `bits`, clipped.
void putInteger(uint8_t* out, float x, int bytes) {
    // Clipping comes before scaling so that the product fits the sample. With 2 bytes, 1.5 becomes
    // 1.0, then 32767, stored as FF 7F; -0.5 gives -16383.5, cut to -16383 and stored as 01 C0.
    const double clipped = x > 1.0f ? 1.0 : x < -1.0f ? -1.0 : double(x);
    const double full = bytes == 4 ? 2147483647.0 : 32767.0;
    const int64_t v = int64_t(clipped * full);
    for (int b = 0; b < bytes; ++b) out[b] = uint8_t(uint64_t(v) >> (8 * b));
}

class AlsaDriver final : public AudioDriver {
public:
    ~AlsaDriver() override {
        // The threads use the decoder, the sequencer and the PCM, so they are joined before any of
        // these is freed. The null checks cover a driver whose opening broke off part way.
        stop();
        if (decoder_) snd_midi_event_free(decoder_);
        if (seq_) snd_seq_close(seq_);
        if (pcm_) snd_pcm_close(pcm_);
    }

    // The device's format; false with the reason in error.
    bool openPcm(const AlsaSettings& s, char* error, size_t capacity) {
        int err = snd_pcm_open(&pcm_, s.device, SND_PCM_STREAM_PLAYBACK, 0);
        if (err < 0) {
            // Cleared so that the destructor does not close a handle that never opened. The later
            // failures here leave pcm_ set, and the destructor closes it.
            pcm_ = nullptr;
            std::snprintf(error, capacity, "cannot open the ALSA device \"%s\" (%s)", s.device, snd_strerror(err));
            return false;
        }
        snd_pcm_hw_params_t* hw;
        snd_pcm_hw_params_alloca(&hw);
        snd_pcm_hw_params_any(pcm_, hw);
        const FormatChoice* chosen = nullptr;
        for (const FormatChoice& f : kFormats)
            if (snd_pcm_hw_params_test_format(pcm_, hw, f.format) == 0) {
                chosen = &f;
                break;
            }
        unsigned rate = s.rate ? s.rate : kDefaultRate;
        snd_pcm_uframes_t period = s.period ? s.period : kDefaultPeriod;
        snd_pcm_uframes_t buffer = period * kPeriods;
        if (!chosen || snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
            snd_pcm_hw_params_set_format(pcm_, hw, chosen->format) < 0 ||
            snd_pcm_hw_params_set_channels(pcm_, hw, 2) < 0 ||
            snd_pcm_hw_params_set_rate_near(pcm_, hw, &rate, nullptr) < 0 ||
            snd_pcm_hw_params_set_period_size_near(pcm_, hw, &period, nullptr) < 0 ||
            snd_pcm_hw_params_set_buffer_size_near(pcm_, hw, &buffer) < 0 || (err = snd_pcm_hw_params(pcm_, hw)) < 0) {
            std::snprintf(error, capacity, "the ALSA device \"%s\" does not play 2 channels of 16, 32-bit or float samples", s.device);
            return false;
        }
        // The "near" calls may settle on other values than those asked for, so the accepted ones
        // are read back: asking for 44100 on a device fixed at 48000 makes sampleRate report
        // 48000.
        snd_pcm_hw_params_get_rate(hw, &rate, nullptr);
        snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
        // The render and byte buffers are fixed arrays sized for kAlsaMaxPeriod, so a longer
        // period would run past their ends.
        if (period == 0 || period > snd_pcm_uframes_t(kAlsaMaxPeriod)) {
            std::snprintf(error, capacity, "the ALSA device \"%s\" wants periods of %lu frames (at most %d)", s.device,
                          static_cast<unsigned long>(period), kAlsaMaxPeriod);
            return false;
        }
        snd_pcm_sw_params_t* sw;
        snd_pcm_sw_params_alloca(&sw);
        snd_pcm_sw_params_current(pcm_, sw);
        // The device starts by itself once one period is queued, so playLoop needs no explicit
        // start call.
        snd_pcm_sw_params_set_start_threshold(pcm_, sw, period);
        snd_pcm_sw_params(pcm_, sw);
        format_ = *chosen;
        rate_ = rate;
        period_ = int(period);
        return true;
    }

    // The sequencer port; false (and MIDI off) when there is no sequencer.
    bool openSequencer(const AlsaSettings& s) {
        // Non-blocking input lets midiLoop read until the queue is empty and then go back to poll,
        // where it can notice a stop.
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
            seq_ = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq_, s.portName);
        port_ = snd_seq_create_simple_port(seq_, s.portName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port_ < 0 || snd_midi_event_new(16, &decoder_) < 0) {
            snd_seq_close(seq_);
            // A null seq_ is what keeps start from launching the MIDI thread.
            seq_ = nullptr;
            decoder_ = nullptr;
            return false;
        }
        snd_midi_event_no_status(decoder_, 1);  // every message with its status byte
        if (s.connect) connectHardwareSources();
        return true;
    }

    double sampleRate() const override { return rate_; }
    int maxFrames() const override { return period_; }

    bool start(AudioClient& client) override {
        // Both are set before the threads exist: playLoop uses the client at once, and either loop
        // would end immediately if it found running_ false.
        client_ = &client;
        running_.store(true, std::memory_order_release);
        audio_ = std::thread([this] { playLoop(); });
        if (seq_) midiThread_ = std::thread([this] { midiLoop(); });
        return true;
    }

    void stop() override {
        // The audio thread sees the flag after the write under way, the MIDI thread after at most
        // one 100 ms poll timeout. A second call, such as the destructor's, finds nothing to join.
        // The drop discards what is still queued and comes last, when no thread writes any more.
        running_.store(false, std::memory_order_release);
        if (audio_.joinable()) audio_.join();
        if (midiThread_.joinable()) midiThread_.join();
        if (pcm_) snd_pcm_drop(pcm_);
    }

    bool alive() const override { return alive_.load(std::memory_order_acquire); }
    const char* failure() const override { return failure_; }

private:
    void connectHardwareSources() {
        const int self = snd_seq_client_id(seq_);
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // -1 places the query before the first client, and each call then moves on to the next;
        // the port query below is reset the same way for each client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(port);
                const unsigned type = snd_seq_port_info_get_type(port);
                const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
                // Both capability bits must be set, since a port has to be readable and open to
                // subscription. The result of connecting is not checked, so a source that refuses
                // is passed over and the scan goes on.
                if ((caps & wanted) == wanted && (type & SND_SEQ_PORT_TYPE_HARDWARE))
                    snd_seq_connect_from(seq_, port_, id, snd_seq_port_info_get_port(port));
            }
        }
    }

    // The sequencer's events as MIDI bytes into the ring, until stopped.
    void midiLoop() {
        pollfd fds[4];
        const int n = snd_seq_poll_descriptors(seq_, fds, 4, POLLIN);
        while (running_.load(std::memory_order_acquire)) {
            if (poll(fds, nfds_t(n), 100) <= 0) continue;
            snd_seq_event_t* event = nullptr;
            while (snd_seq_event_input(seq_, &event) >= 0 && event) {
                uint8_t bytes[8];
                const long size = snd_midi_event_decode(decoder_, bytes, sizeof bytes, event);
                // Decoding errors are negative and longer data such as system exclusive does not
                // fit, so both are dropped. Shorter messages are padded with zeros: the program
                // change C0 05 is pushed as C0 05 00.
                if (size >= 1 && size <= 3) {
                    const uint8_t message[3] = {bytes[0], uint8_t(size > 1 ? bytes[1] : 0), uint8_t(size > 2 ? bytes[2] : 0)};
                    midi_.push(message);
                }
                event = nullptr;
            }
        }
    }

    // Render a period, write it whole, again; the device's pace is the clock.
    void playLoop() {
        sched_param param{};
        param.sched_priority = 70;
        // The result is ignored: without the permission the thread plays on with normal
        // scheduling.
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);  // where allowed
        while (running_.load(std::memory_order_acquire)) {
            const int count = midi_.drain(events_, kDriverMaxEvents);
            client_->render(events_, count, left_, right_, period_);
            interleave();
            if (!write()) return;
        }
    }

    void interleave() {
        uint8_t* out = bytes_;
        const int size = format_.bytes;
        // Left and right alternate, so with 4-byte samples frame i has its left sample at byte 8 *
        // i and its right one at 8 * i + 4. Floats are copied bit for bit and split by shifts,
        // which gives little-endian order on any host.
        for (int i = 0; i < period_; ++i)
            for (const float x : {left_[i], right_[i]}) {
                if (format_.sample == Sample::Float) {
                    uint32_t bits;
                    std::memcpy(&bits, &x, 4);
                    for (int b = 0; b < 4; ++b) out[b] = uint8_t(bits >> (8 * b));
                } else {
                    putInteger(out, x, size);
                }
                out += size;
            }
    }

    bool write() {
        const uint8_t* data = bytes_;
        snd_pcm_sframes_t left = period_;
        while (left > 0) {
            // A write may take only part of the period: if 100 of 256 S16 frames go in, data moves
            // 100 * 2 * 2 = 400 bytes and 156 frames are left. After a recovered underrun n is 0,
            // so the same samples are offered again.
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, snd_pcm_uframes_t(left));
            if (n < 0) n = snd_pcm_recover(pcm_, int(n), 1);  // an underrun: prepare and go on
            if (n < 0) {
                char text[kFailureSize];
                std::snprintf(text, sizeof text, "the ALSA device stopped playing (%s)", snd_strerror(int(n)));
                // The text is complete before the release store below, so a thread that has seen
                // alive() return false can read failure().
                std::snprintf(failure_, sizeof failure_, "%s", text);
                alive_.store(false, std::memory_order_release);
                return false;
            }
            data += n * 2 * format_.bytes;
            left -= n;
        }
        return true;
    }

    snd_pcm_t* pcm_ = nullptr;
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* decoder_ = nullptr;
    int port_ = -1;
    FormatChoice format_{};
    unsigned rate_ = 0;
    int period_ = 0;
    AudioClient* client_ = nullptr;
    std::thread audio_;
    std::thread midiThread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> alive_{true};
    char failure_[kFailureSize] = {};
    MidiRing midi_;
    DriverMidiEvent events_[kDriverMaxEvents] = {};
    float left_[kAlsaMaxPeriod] = {};
    float right_[kAlsaMaxPeriod] = {};
    // Room for the largest period in the widest format: 4096 frames * 2 channels * 4 bytes = 32768
    // bytes.
    uint8_t bytes_[kAlsaMaxPeriod * 2 * 4] = {};
};

// ALSA prints its own complaints; the caller reports in one line.
void quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AudioDriver> openAlsaDriver(const AlsaSettings& settings, char* error, size_t capacity) {
    // Installed before the first PCM or sequencer call, so that a failed open prints nothing. The
    // handler is global to the library, not tied to this driver.
    snd_lib_error_set_handler(quiet);
    auto driver = std::make_unique<AlsaDriver>();
    if (!driver->openPcm(settings, error, capacity)) return nullptr;
    if (driver->openSequencer(settings))
        error[0] = '\0';
    else
        std::snprintf(error, capacity, "no ALSA sequencer: MIDI input is off (the computer keyboard and the editor's keyboard still play)");
    return driver;
}

}  // namespace velmora::linux_platform
