// The side-by-side benchmark's figures: each player's real-time factors by case (medians of
// the repetitions, or their best), by block size, rate and staggered start, the per-block
// worst cases, and the engine's goals held against the peers, one kernel path at a time.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/side_by_side_cases.h"

namespace velmora::bench {

// One plug-in as the run plays it: Velmora once per kernel path, each peer once.
struct Player {
    std::string label;    // "Velmora [avx2]", "amsynth"
    std::string path;
    Subject subject;
    std::string kernel;   // VELMORA_KERNEL for Velmora's players
    std::string missing;  // why the player is left out, when it is
};

// How the repetitions of a case make one figure: their median, or the fastest run, the one
// least disturbed by the rest of a busy machine.
enum class Statistic { Median, Best };

// Every repetition's result of one player's case.
struct Measurements {
    std::vector<Timing> runs;
    std::vector<BlockTimes> blockRuns;  // for the plays that time every block
    std::string error;    // the last failure, when a run failed

    bool empty() const { return runs.empty(); }
    double threadFactor(Statistic statistic) const;
    double processFactor(Statistic statistic) const;
    double spread() const;         // (fastest - slowest) / median, 0 for a single run
    float lastRms() const;         // of the last run
    // One per-block figure over the runs: their median, or the smallest.
    double blockFigure(double BlockTimes::*field, Statistic statistic) const;
};

using Results = std::map<std::pair<std::string, std::string>, Measurements>;  // (player label, case id)

struct RunSettings {
    double seconds;
    int repetitions;
    int core;  // -1 when not pinned
    Statistic statistic;
};

void printReport(std::FILE* out, const RunSettings& settings, const std::vector<Player>& players,
                 const Results& results);

}  // namespace velmora::bench
