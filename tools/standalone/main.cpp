// velmora: the instrument on its own, with its editor in a window and audio and MIDI through
// JACK or ALSA. See --help.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/linux/installation_folder.h"
#include "tools/standalone/audio_link.h"
#include "tools/standalone/editor_window.h"
#include "tools/standalone/instrument_host.h"
#include "tools/standalone/options.h"
#include "tools/standalone/state_file.h"

namespace {

using namespace velmora::standalone;

std::atomic<bool> quitRequested{false};

uint32_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u);
}

int usageError(const std::string& error) {
    std::fprintf(stderr, "velmora: %s\nTry 'velmora --help' for more information.\n", error.c_str());
    return 2;
}

// Where the standalone differs from a host's defaults, set once the bank is loaded.
void standaloneDefaults(velmora::SynthEffect& effect) {
    // The standalone has no host to map a sustain pedal: unless the user's controller file says
    // otherwise, controller 64 holds notes. Not written to that file, which the plug-ins share.
    velmora::PlayingSettings& settings = effect.settings();
    if (!settings.hadUserControllers()) settings.setHoldPedal(true, false);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (std::string error; !parseOptions(argc, argv, options, error)) return usageError(error);
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("velmora 1.0");
        return 0;
    }

    // Ctrl-C, SIGTERM and SIGHUP quit; they wait for the main thread alone, blocked here before
    // any other thread (JACK's, ALSA's, the window's) starts, so none of those is interrupted.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quitSignals, s);
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // The manual and the samples programs name are the plug-in's, installed beside the program.
    velmora::linux_platform::findInstallationBesideProgram();
    InstrumentHost host(options.gui);
    if (!host.ok()) {
        std::fputs("velmora: the instrument could not be made (out of memory)\n", stderr);
        return 1;
    }
    const std::string statePath = stateFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (statePath.empty()) {
        std::fputs("velmora: neither XDG_CONFIG_HOME nor HOME names a folder; the state is not kept\n", stderr);
        loadFreshBank(host.effect());
    } else {
        const StateResult state = loadState(host.effect(), statePath);
        if (!state.error.empty()) {
            std::fprintf(stderr, "velmora: %s; ", state.error.c_str());
            if (state.load == StateLoad::SetAside)
                std::fprintf(stderr, "kept as %s, starting with the factory bank\n", state.setAsidePath.c_str());
            else
                std::fputs("starting with the factory bank\n", stderr);
        }
    }
    standaloneDefaults(host.effect());
    if (!options.program.empty()) {
        const int program = host.findProgram(options.program.c_str());
        if (program < 0)
            return usageError("there is no program \"" + options.program + "\" (numbers 1 to 33, or a program's name)");
        host.selectProgram(program);
    }

    EditorWindow window(host);
    AudioLink link(options, host, [&window, &options](const std::string& text, bool problem) {
        if (!text.empty()) {
            std::fprintf(problem ? stderr : stdout, "velmora: %s\n", text.c_str());
            std::fflush(problem ? stderr : stdout);
        }
        if (problem && options.gui) window.setStatus(text);
    });
    if (!link.open()) return 1;
    if (options.gui && !window.start("Velmora", quitRequested)) {
        std::fputs("velmora: no X display to open the window on (--no-gui plays without one)\n", stderr);
        link.close();
        return 1;
    }

    while (!quitRequested.load()) {
        link.tend(nowMs());
        const timespec pause{0, 50 * 1000 * 1000};
        if (sigtimedwait(&quitSignals, nullptr, &pause) > 0) quitRequested.store(true);
    }

    window.stop();
    link.close();
    if (!statePath.empty()) {
        std::string error;
        if (!saveState(host.effect(), statePath, error)) {
            std::fprintf(stderr, "velmora: the state was not saved: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
