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
    Held,           // notes held: one second untimed for the attacks, then the timed stretch
    Release,        // notes held a second, released, and timed from the note-off until silence, repeated
    // Every block timed on its own while the notes are held and something happens:
    NoteChanges,    // one note of the chord released and another started, every few blocks
    Sweep,          // controllers 1 and 74 and the pitch bend moved in every block
    Programs,       // a host program change (between the first two programs) every few blocks
    ProgramValues,  // the same, each followed by setting every parameter to that program's value
};

inline bool timesEveryBlock(Play p) { return p != Play::Held && p != Play::Release; }

struct SideCase {
    std::string id;     // on the child's command line and in the report's lookups
    Subject subject;
    BenchPatch patch;   // Velmora's sound; a peer plays its default patch
    Play play;
    int voices;
    int block = 256;
    double rate = 44100.0;
    int stagger = 0;    // frames between the notes' starts; 0 starts them together
};

// Velmora's cases, then the peers'.
const std::vector<SideCase>& sideCases();
const SideCase* findSideCase(const std::string& id);

// A case's per-block times, in seconds of the thread's CPU, over every block and over the
// blocks where something happened.
struct BlockTimes {
    double median = 0, p99 = 0, p999 = 0, max = 0;
    double eventMedian = 0, eventMax = 0;
    long blocks = 0, eventBlocks = 0;
};

struct CaseResult {
    Timing timing;
    BlockTimes blocks;  // for the plays that time every block
    std::string error;  // empty when measured
};
// Measures one case in this process: the binary at `pluginPath`, `seconds` of audio timed.
CaseResult measureCase(const SideCase& c, const std::string& pluginPath, double seconds);

// One line a child writes for its result, and its reading in the parent.
std::string resultLine(const CaseResult& r);
CaseResult parseResult(const std::string& text);

}  // namespace velmora::bench
