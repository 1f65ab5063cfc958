/*
 * Connects the instrument to a JACK or ALSA driver and keeps that connection up. open() picks the
 * backend and connect() does the work for both the first attempt and the retries that tend() makes
 * after a loss. The host must be started before the driver and stopped after it, so that the
 * driver never asks a suspended instrument for sound.
 */
#include "tools/standalone/audio_link.h"

#include "platform/linux/audio/alsa_driver.h"
#include "platform/linux/audio/jack_driver.h"
#include "tools/standalone/instrument_host.h"

namespace velmora::standalone {

bool AudioLink::open() {
    std::string error;
    if (options_.backend != Backend::Alsa) {
        if (connect(Backend::Jack, error)) return true;
        if (options_.backend == Backend::Jack) {
            report_(error, true);
            return false;
        }
        report_(error + "; trying ALSA", false);
    }
    if (connect(Backend::Alsa, error)) return true;
    report_(error, true);
    return false;
}

bool AudioLink::connect(Backend backend, std::string& error) {
    char text[512] = {};
    std::unique_ptr<linux_platform::AudioDriver> driver;
    if (backend == Backend::Jack) {
        linux_platform::JackSettings settings;
        settings.clientName = options_.clientName.c_str();
        settings.connect = options_.connect;
        driver = linux_platform::openJackDriver(settings, text, sizeof text);
    } else {
        linux_platform::AlsaSettings settings;
        settings.device = options_.device.c_str();
        settings.rate = options_.rate;
        settings.period = options_.period;
        settings.portName = options_.clientName.c_str();
        settings.connect = options_.connect;
        driver = linux_platform::openAlsaDriver(settings, text, sizeof text);
        // Text that comes along with a working driver is a remark, not a failure, so it is passed
        // on as no problem.
        if (driver && text[0]) report_(text, false);
    }
    if (!driver) {
        error = text;
        return false;
    }
    // The driver has to be open first, as it tells the rate and block size the instrument is
    // prepared for. If it then fails to start, the host is suspended again and driver_ stays as it
    // was.
    host_.start(driver->sampleRate(), driver->maxFrames());
    if (!driver->start(host_)) {
        error = driver->failure();
        host_.stopAudio();
        return false;
    }
    backend_ = backend;
    driver_ = std::move(driver);
    report_(std::string("playing through ") + backendName() + " at " + std::to_string(int(driver_->sampleRate())) +
                " Hz, " + std::to_string(driver_->maxFrames()) + " frames a block",
            false);
    return true;
}

void AudioLink::tend(uint32_t nowMs) {
    if (driver_ && !driver_->alive()) {
        // The reason is taken from the driver before close() destroys it.
        report_(std::string(driver_->failure()) + "; connecting again every " + std::to_string(kRetryMs / 1000) +
                    " seconds",
                true);
        close();
        lost_ = true;
        retryAt_ = nowMs + kRetryMs;
    }
    // The signed difference keeps the wait right when the 32-bit clock wraps: a loss at 4294966296
    // sets retryAt_ to 1000, and at 500 the difference is -500, so it still waits.
    if (!lost_ || int32_t(nowMs - retryAt_) < 0) return;
    std::string error;
    // Retries the backend that last worked, without open()'s choice between the two. A failed
    // retry is not reported, since the loss already was.
    if (connect(backend_, error)) {
        lost_ = false;
        report_("", true);  // the window's status clears
    } else {
        retryAt_ = nowMs + kRetryMs;
    }
}

void AudioLink::close() {
    if (!driver_) return;
    driver_->stop();
    driver_.reset();
    host_.stopAudio();
}

}  // namespace velmora::standalone
