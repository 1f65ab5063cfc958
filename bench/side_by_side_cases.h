// What the side-by-side benchmark plays: a table of cases, each measured in a child process
// that loads one plug-in binary, sets its sound, holds the notes and times the blocks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/binary_patch.h"
#include "bench/plugin_player.h"

namespace velmora::bench {

enum class Subject { Velmora, Peer };
enum class Play {
    Held,     // notes held: one second untimed for the attacks, then the timed stretch
    Release,  // notes held a second, released, and timed from the note-off until silence, repeated
};

struct SideCase {
    const char* id;     // on the child's command line and in the report's lookups
    Subject subject;
    BenchPatch patch;   // Velmora's sound; a peer plays its default patch
    Play play;
    int voices;
};

// Velmora's cases, then the peers'.
const std::vector<SideCase>& sideCases();
const SideCase* findSideCase(const std::string& id);

struct CaseResult {
    Timing timing;
    std::string error;  // empty when measured
};
// Measures one case in this process: the binary at `pluginPath`, `seconds` of audio timed.
CaseResult measureCase(const SideCase& c, const std::string& pluginPath, double seconds);

// One line a child writes for its result, and its reading in the parent.
std::string resultLine(const CaseResult& r);
CaseResult parseResult(const std::string& text);

}  // namespace velmora::bench
