// Helpers for the tools' tests: a private folder per test, running a program and reading what
// it wrote, reading audio files, and building small MIDI files.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/midi/smf.h"

namespace toolstest {

using velmora::test::TempFolder;

struct RunResult {
    int exitCode = -1;  // the exit status, or 128 + the signal that ended the program
    std::string out;
    std::string err;
};

// Runs `program` with `args` (no shell) and waits for it, calling `whileRunning` (when given)
// with its process id once it has started.
RunResult run(const std::string& program, const std::vector<std::string>& args,
              const std::function<void(pid_t)>& whileRunning = {});

struct SoundFile {
    int format = 0;  // libsndfile's SF_FORMAT_* (major | subtype)
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    std::vector<float> samples;  // interleaved

    float at(int64_t frame, int channel) const { return samples[std::size_t(frame * channels + channel)]; }
    // First frame from `from` on where any channel's magnitude exceeds `level`, or -1.
    int64_t firstAbove(float level, int64_t from = 0) const;
    float peak() const;
};

// Reads a whole audio file; fails the current test when it cannot.
SoundFile readSound(const std::string& path);

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A song of one tempo track and one note track at 480 ticks per quarter note.
velmora::midi::File songWith(std::vector<velmora::midi::Event> notes,
                             std::vector<velmora::midi::Event> timing = {}, uint64_t endTick = 0);
velmora::midi::Event noteOn(uint64_t tick, int key, int velocity = 100, int channel = 0);
velmora::midi::Event noteOff(uint64_t tick, int key, int channel = 0);

}  // namespace toolstest
