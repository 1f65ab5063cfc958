// Plays a scheduled song through a started plug-in, block by block, into a sink: MIDI with
// sample-accurate deltaFrames, the transport for every block, program changes between blocks,
// and after the song's end a tail that runs until the sound has died away.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "host/plugin.h"
#include "tools/midi/song.h"
#include "tools/render/frame_sink.h"
#include "tools/render/schedule.h"

namespace velmora::render {

struct RenderSettings {
    int sampleRate = 44100;
    int blockSize = 512;
    double maxTailSeconds = 10.0;
    // The tail ends once every sample has stayed at or below `silenceLevel` for this long.
    double silenceSeconds = 0.5;
    float silenceLevel = 1e-5f;  // -100 dBFS
};

struct RenderHooks {
    std::function<void(int program)> changeProgram;            // a Program Change is due
    std::function<void(int64_t frame, int64_t endFrame)> progress;  // after every block
    std::function<bool()> interrupted;                          // polled before every block
};

struct RenderOutcome {
    int64_t frames = 0;     // frames written to the sink
    bool tailCut = false;   // the tail reached its longest while still sounding
};

// Thrown when the hooks report an interruption.
class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

RenderOutcome renderSong(vsthost::Plugin& plugin, const midi::Song& song, const Schedule& schedule,
                         const RenderSettings& settings, FrameSink& sink, const RenderHooks& hooks);

}  // namespace velmora::render
