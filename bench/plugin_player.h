// A plug-in binary loaded through host/ and played as the benchmarks play it: 44.1 kHz, blocks
// of 256 frames, notes held by MIDI, stretches of blocks timed on the calling thread's CPU clock
// (and on the process's, which also counts the plug-in's own helper threads).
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
    // Loads the binary and starts it at the benchmarks' rate and block size.
    bool load(const std::string& path, std::string& error);
    vsthost::Plugin& plugin() { return plugin_; }

    // Queued, and handed to the plug-in before the next block.
    void noteOn(const std::vector<int>& notes, int velocity = 100);
    void noteOff(const std::vector<int>& notes);

    void render(double seconds);
    void renderTimed(double seconds, Timing& timing);
    // Renders, timed, until a block is silent in every channel or `maxSeconds` have passed.
    // Returns false when the sound went on to the end.
    bool renderTimedUntilSilent(double maxSeconds, Timing& timing);

private:
    void block();
    bool blockIsSilent() const;

    // Adds the CPU time and the audio of the blocks rendered in its scope to a Timing. The
    // clocks are read once per stretch, not per block: each reading is a system call, not
    // negligible against a light block.
    struct Stopwatch {
        explicit Stopwatch(Timing& timing);
        ~Stopwatch();
        Timing& timing_;
        double thread0_, process0_;
        long blocks = 0;
    };

    vsthost::Plugin plugin_;
    vsthost::AudioBlock audio_;
    std::vector<vsthost::MidiMessage> pending_;
};

}  // namespace velmora::bench
