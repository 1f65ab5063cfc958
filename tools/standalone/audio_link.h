// The standalone program's way to the sound card: JACK, or ALSA when no JACK server runs (or
// as the options choose), opened with the instrument as its client. A server or device that
// goes away is reported and tried again every few seconds; the instrument and its state stay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/linux/audio/audio_driver.h"
#include "tools/standalone/options.h"

namespace velmora::standalone {

class InstrumentHost;

class AudioLink {
public:
    static constexpr uint32_t kRetryMs = 2000;

    // report(text, problem): a line for the user (stderr when problem, else stdout) and, for a
    // problem, the window's status; an empty text clears the status.
    using Report = std::function<void(const std::string& text, bool problem)>;

    AudioLink(const Options& options, InstrumentHost& host, Report report)
        : options_(options), host_(host), report_(std::move(report)) {}
    ~AudioLink() { close(); }

    // The first connection; false with the reason reported when there is none.
    bool open();
    // Now and then from the main thread (nowMs: a monotonic clock): notices a lost server or
    // device and connects again.
    void tend(uint32_t nowMs);
    void close();
    const char* backendName() const { return backend_ == Backend::Jack ? "JACK" : "ALSA"; }

private:
    // Opens and starts `backend`; the reason in error when it cannot.
    bool connect(Backend backend, std::string& error);

    const Options& options_;
    InstrumentHost& host_;
    Report report_;
    Backend backend_ = Backend::Jack;
    std::unique_ptr<linux_platform::AudioDriver> driver_;
    uint32_t retryAt_ = 0;
    bool lost_ = false;
};

}  // namespace velmora::standalone
