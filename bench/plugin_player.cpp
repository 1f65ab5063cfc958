/*
 * Drives a plug-in in fixed blocks: note messages wait in a queue, block() hands them over before
 * it processes, and the render functions repeat block() for a given time. Timing is left to a
 * scoped Stopwatch that adds to the caller's Timing, so several stretches can be summed in one.
 * load() must have succeeded before anything is rendered.
 */
#include "bench/plugin_player.h"

#include <time.h>

#include <algorithm>

#include "bench/bench_synth.h"

namespace velmora::bench {

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Rounds to the nearest whole block: one second is 172.27 blocks of 256 frames at 44.1 kHz and
// becomes 172.
long blocksIn(double seconds) { return long(seconds * kSampleRate / kBlock + 0.5); }

}  // namespace

bool PluginPlayer::load(const std::string& path, std::string& error) {
    if (!plugin_.load(path)) {
        error = plugin_.error();
        return false;
    }
    if (!plugin_.canReplacing()) {
        error = path + " has no processReplacing";
        return false;
    }
    plugin_.start(kSampleRate, kBlock);
    // At least one output is kept, because the level is read from output 0 even if the plug-in
    // declares none.
    audio_.resize(plugin_.numInputs(), std::max(plugin_.numOutputs(), 1), kBlock);
    return true;
}

void PluginPlayer::noteOn(const std::vector<int>& notes, int velocity) {
    for (int note : notes) pending_.push_back(vsthost::MidiMessage::noteOn(0, note, velocity));
}

void PluginPlayer::noteOff(const std::vector<int>& notes) {
    for (int note : notes) pending_.push_back(vsthost::MidiMessage::noteOff(0, note));
}

void PluginPlayer::block() {
    if (!pending_.empty()) {
        plugin_.sendMidi(pending_);
        pending_.clear();
    }
    plugin_.processReplacing(audio_, kBlock);
    plugin_.host().advanceTime(kBlock);
}

bool PluginPlayer::blockIsSilent() const {
    // Compares with exact zero, so a tail that has faded to a tiny value still counts as sounding.
    for (int c = 0; c < audio_.numOutputs(); ++c)
        for (float v : audio_.output(c))
            if (v != 0.0f) return false;
    return true;
}

PluginPlayer::Stopwatch::Stopwatch(Timing& timing)
    : timing_(timing), thread0_(cpuSeconds(CLOCK_THREAD_CPUTIME_ID)), process0_(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}

PluginPlayer::Stopwatch::~Stopwatch() {
    // The clocks are read in the reverse of the constructor's order, so the process interval lies
    // inside the thread interval.
    timing_.processCpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0_;
    timing_.threadCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0_;
    timing_.audioSeconds += blocks * kBlock / kSampleRate;
}

void PluginPlayer::render(double seconds) {
    for (long b = blocksIn(seconds); b > 0; --b) block();
}

void PluginPlayer::renderTimed(double seconds, Timing& timing) {
    {
        Stopwatch watch(timing);
        for (long b = blocksIn(seconds); b > 0; --b, ++watch.blocks) block();
    }
    // Read after the inner scope has closed, so that computing the level is not timed.
    timing.lastRms = vsthost::rmsOf(audio_.output(0));
}

bool PluginPlayer::renderTimedUntilSilent(double maxSeconds, Timing& timing) {
    {
        Stopwatch watch(timing);
        for (long b = blocksIn(maxSeconds); b > 0; --b) {
            block();
            ++watch.blocks;
            // The silent block is already counted, and the Stopwatch still adds its times on this
            // return. lastRms keeps its earlier value here.
            if (blockIsSilent()) return true;
        }
    }
    timing.lastRms = vsthost::rmsOf(audio_.output(0));
    return false;
}

}  // namespace velmora::bench
