/*
 * Plays a loaded plug-in block by block on a running frame count. Notes are queued with absolute
 * frames, and block() hands over those that fall due, processes the audio and moves the time on;
 * every way of rendering goes through it. The timed variants wrap their loop in a Stopwatch, which
 * adds its readings to the Timing when its scope ends. load() must succeed before anything is
 * rendered.
 */
#include "bench/plugin_player.h"

#include <time.h>

#include <algorithm>
#include <utility>

namespace velmora::bench {

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

double PluginPlayer::threadSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Rounds to the nearest block: one second at 44.1 kHz and 256 frames is 172.27 blocks, so 172.
// Less than half a block gives 0.
long PluginPlayer::blocksIn(double seconds) const { return long(seconds * rate_ / block_ + 0.5); }

bool PluginPlayer::load(const std::string& path, std::string& error, double sampleRate, int block) {
    rate_ = sampleRate;
    block_ = block;
    if (!plugin_.load(path)) {
        error = plugin_.error();
        return false;
    }
    if (!plugin_.canReplacing()) {
        error = path + " has no processReplacing";
        return false;
    }
    plugin_.start(rate_, block_);
    // At least one output channel is kept, because the timed renders read output(0) for the level.
    audio_.resize(plugin_.numInputs(), std::max(plugin_.numOutputs(), 1), block_);
    // Room for 256 messages up front keeps block() from allocating inside a timed stretch unless
    // more are queued.
    pending_.reserve(256);
    due_.reserve(256);
    return true;
}

void PluginPlayer::queue(vsthost::MidiMessage message, long delay) { pending_.push_back({frame_ + delay, message}); }

void PluginPlayer::noteOn(const std::vector<int>& notes, int velocity, int spacing) {
    long delay = 0;
    for (int note : notes) {
        queue(vsthost::MidiMessage::noteOn(0, note, velocity), delay);
        delay += spacing;
    }
}

// All fall at the start of the next block. After a spaced noteOn, render past the last note first,
// or its note-off arrives ahead of it.
void PluginPlayer::noteOff(const std::vector<int>& notes) {
    for (int note : notes) queue(vsthost::MidiMessage::noteOff(0, note));
}

void PluginPlayer::block() {
    if (!pending_.empty()) {
        // The messages due in this block, in the order they were queued, at their offsets.
        due_.clear();
        const long end = frame_ + block_;
        // Messages not yet due are moved to the front in place, keeping their order, and the rest
        // is erased below. With frame_ at 512 and blocks of 256, a message for frame 700 goes out
        // at offset 188 and one for 800 waits.
        auto keep = pending_.begin();
        for (const Pending& p : pending_) {
            if (p.frame < end) {
                vsthost::MidiMessage m = p.message;
                m.deltaFrames = int32_t(std::max(p.frame - frame_, 0L));
                due_.push_back(m);
            } else {
                *keep++ = p;
            }
        }
        pending_.erase(keep, pending_.end());
        // The sort is stable, so messages for the same frame keep the order they were queued in,
        // such as a note-off ahead of a new note-on.
        std::stable_sort(due_.begin(), due_.end(), [](const vsthost::MidiMessage& a, const vsthost::MidiMessage& b) {
            return a.deltaFrames < b.deltaFrames;
        });
        if (!due_.empty()) plugin_.sendMidi(due_);
    }
    plugin_.processReplacing(audio_, block_);
    plugin_.host().advanceTime(block_);
    frame_ += block_;
}

// Only exact zeros count as silence; a tail, however faint, is still sound.
bool PluginPlayer::blockIsSilent() const {
    for (int c = 0; c < audio_.numOutputs(); ++c)
        for (float v : audio_.output(c))
            if (v != 0.0f) return false;
    return true;
}

PluginPlayer::Stopwatch::Stopwatch(Timing& timing, double secondsPerBlock)
    : timing_(timing),
      secondsPerBlock_(secondsPerBlock),
      thread0_(cpuSeconds(CLOCK_THREAD_CPUTIME_ID)),
      process0_(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID)) {}

// Adds to the Timing rather than setting it, so several stretches can share one.
PluginPlayer::Stopwatch::~Stopwatch() {
    timing_.processCpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0_;
    timing_.threadCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0_;
    timing_.audioSeconds += blocks * secondsPerBlock_;
}

void PluginPlayer::render(double seconds) {
    for (long b = blocksIn(seconds); b > 0; --b) block();
}

void PluginPlayer::renderInto(long blocks, std::vector<float>& out) {
    for (; blocks > 0; --blocks) {
        block();
        for (int c = 0; c < audio_.numOutputs(); ++c) {
            const std::span<const float> x = std::as_const(audio_).output(c);
            out.insert(out.end(), x.begin(), x.end());
        }
    }
}

// The inner scope ends the stopwatch before the level is measured, which keeps that work out of
// the figures.
void PluginPlayer::renderTimed(double seconds, Timing& timing) {
    {
        Stopwatch watch(timing, block_ / rate_);
        for (long b = blocksIn(seconds); b > 0; --b, ++watch.blocks) block();
    }
    timing.lastRms = vsthost::rmsOf(audio_.output(0));
}

// The silent block itself is timed and counted, and lastRms is left unchanged when silence ends
// the render. Queue notes without delay, since a silent first block ends it at once.
bool PluginPlayer::renderTimedUntilSilent(double maxSeconds, Timing& timing) {
    {
        Stopwatch watch(timing, block_ / rate_);
        for (long b = blocksIn(maxSeconds); b > 0; --b) {
            block();
            ++watch.blocks;
            if (blockIsSilent()) return true;
        }
    }
    timing.lastRms = vsthost::rmsOf(audio_.output(0));
    return false;
}

}  // namespace velmora::bench
