// A plug-in binary loaded through host/ and played as the benchmarks play it: a sample rate and
// block size (44.1 kHz and 256 frames unless asked otherwise), notes held by MIDI, stretches of
// blocks timed on the calling thread's CPU clock (and on the process's, which also counts the
// plug-in's own helper threads), or every block timed on its own for the worst cases.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"

namespace velmora::bench {

// What one timed stretch of rendering cost.
struct Timing {
    double audioSeconds = 0;  // audio rendered while timed
    double threadCpu = 0;     // CPU seconds of the thread that made the processing calls
    double processCpu = 0;    // CPU seconds of the whole process over the same calls
    float lastRms = 0;        // of the last timed block's left channel: still sounding?

    // Seconds of audio per second of CPU.
    double threadFactor() const { return threadCpu > 0 ? audioSeconds / threadCpu : 0; }
    double processFactor() const { return processCpu > 0 ? audioSeconds / processCpu : 0; }
};

class PluginPlayer {
public:
    // Loads the binary and starts it at this rate and block size.
    bool load(const std::string& path, std::string& error, double sampleRate = 44100.0, int block = 256);
    vsthost::Plugin& plugin() { return plugin_; }
    double sampleRate() const { return rate_; }
    int blockFrames() const { return block_; }

    // Queued, and handed to the plug-in in the block that holds their frame. `spacing` frames
    // apart, the first at the start of the next block; 0 starts them all together.
    void noteOn(const std::vector<int>& notes, int velocity = 100, int spacing = 0);
    void noteOff(const std::vector<int>& notes);
    // Any message, `delay` frames after the start of the next block.
    void queue(vsthost::MidiMessage message, long delay = 0);

    void render(double seconds);
    void renderTimed(double seconds, Timing& timing);
    // Renders, timed, until a block is silent in every channel or `maxSeconds` have passed.
    // Returns false when the sound went on to the end.
    bool renderTimedUntilSilent(double maxSeconds, Timing& timing);
    // One block timed on its own, with the thread's CPU clock read around it; `before` runs
    // inside the timed stretch, ahead of the block (a host's program change, say).
    template <class Before>
    double timedBlock(Before&& before) {
        const double t0 = threadSeconds();
        before();
        block();
        return threadSeconds() - t0;
    }
    long blocksIn(double seconds) const;
    // Renders `blocks` blocks untimed, appending every output channel's samples to `out`.
    void renderInto(long blocks, std::vector<float>& out);

private:
    void block();
    bool blockIsSilent() const;
    static double threadSeconds();

    // Adds the CPU time and the audio of the blocks rendered in its scope to a Timing. The
    // clocks are read once per stretch, not per block: each reading is a system call, not
    // negligible against a light block.
    struct Stopwatch {
        Stopwatch(Timing& timing, double secondsPerBlock);
        ~Stopwatch();
        Timing& timing_;
        double secondsPerBlock_;
        double thread0_, process0_;
        long blocks = 0;
    };

    struct Pending {
        long frame;  // from the start of the play
        vsthost::MidiMessage message;
    };

    vsthost::Plugin plugin_;
    vsthost::AudioBlock audio_;
    double rate_ = 44100.0;
    int block_ = 256;
    long frame_ = 0;  // frames rendered so far
    std::vector<Pending> pending_;
    std::vector<vsthost::MidiMessage> due_;
};

}  // namespace velmora::bench
