/*
 * Holds the table of cases, measures one of them in a freshly loaded plug-in, and turns the
 * outcome into a line of text and back. The child process uses findSideCase, measureCase and
 * resultLine, the parent parseResult, so the writer and the reader of that line must change
 * together. Errors travel as text inside CaseResult; an empty error means that the timing counts.
 */
#include "bench/side_by_side_cases.h"

#include <cstdio>

#include "bench/bench_synth.h"

namespace velmora::bench {

namespace {

constexpr double kAttackSeconds = 1.0;    // untimed, so every envelope has reached its sustain
constexpr double kSettleSeconds = 0.25;   // silence after loading, for peers that start slowly
constexpr double kLongestTail = 20.0;     // a release that has not ended by then is an error

}  // namespace

// Built once and then constant, so pointers handed out by findSideCase stay valid. The patch named
// in the peer rows has no effect, because measureCase applies patches to Velmora only.
const std::vector<SideCase>& sideCases() {
    static const std::vector<SideCase> cases = {
        {"full/1", Subject::Velmora, BenchPatch::Full, Play::Held, 1},
        {"full/9", Subject::Velmora, BenchPatch::Full, Play::Held, 9},
        {"factory/1", Subject::Velmora, BenchPatch::FirstFactory, Play::Held, 1},
        {"factory/9", Subject::Velmora, BenchPatch::FirstFactory, Play::Held, 9},
        {"tail_held/9", Subject::Velmora, BenchPatch::Tail, Play::Held, 9},
        {"tail_release/9", Subject::Velmora, BenchPatch::Tail, Play::Release, 9},
        {"default/1", Subject::Peer, BenchPatch::Full, Play::Held, 1},
        {"default/9", Subject::Peer, BenchPatch::Full, Play::Held, 9},
    };
    return cases;
}

const SideCase* findSideCase(const std::string& id) {
    for (const SideCase& c : sideCases())
        if (id == c.id) return &c;
    return nullptr;
}

CaseResult measureCase(const SideCase& c, const std::string& pluginPath, double seconds) {
    CaseResult result;
    PluginPlayer player;
    if (!player.load(pluginPath, result.error)) return result;
    // The patch goes in before the settling time, so no note sounds with the settings the plug-in
    // loaded with.
    if (c.subject == Subject::Velmora && !applyPatch(player.plugin(), c.patch, result.error)) return result;
    player.render(kSettleSeconds);

    const std::vector<int> notes = heldNotes(c.voices);
    if (c.play == Play::Held) {
        player.noteOn(notes);
        player.render(kAttackSeconds);
        player.renderTimed(seconds, result.timing);
        return result;
    }
    // One tail may be shorter than the time asked for, so notes are struck and released until the
    // timed audio suffices: tails of 3 s with 10 s asked take four rounds and give 12 s. The
    // attacks in between are not timed.
    while (result.timing.audioSeconds < seconds) {
        player.noteOn(notes);
        player.render(kAttackSeconds);
        player.noteOff(notes);
        if (!player.renderTimedUntilSilent(kLongestTail, result.timing)) {
            result.error = "the release tail did not end within " + std::to_string(int(kLongestTail)) + " s";
            return result;
        }
    }
    return result;
}

std::string resultLine(const CaseResult& r) {
    if (!r.error.empty()) return "error " + r.error + "\n";
    char text[200];
    // Nine digits are enough to bring the float level back exactly.
    std::snprintf(text, sizeof text, "ok %.9g %.9g %.9g %.9g\n", r.timing.audioSeconds, r.timing.threadCpu,
                  r.timing.processCpu, double(r.timing.lastRms));
    return text;
}

CaseResult parseResult(const std::string& text) {
    CaseResult r;
    if (text.rfind("ok ", 0) == 0) {
        double audio = 0, thread = 0, process = 0, rms = 0;
        // With fewer than four numbers the line falls through and is reported as unreadable, not
        // taken as a partial result.
        if (std::sscanf(text.c_str() + 3, "%lf %lf %lf %lf", &audio, &thread, &process, &rms) == 4) {
            r.timing = {audio, thread, process, float(rms)};
            return r;
        }
    }
    if (text.rfind("error ", 0) == 0) {
        // Skips the six characters of "error " and then the closing newline: "error no case x"
        // with its newline gives "no case x".
        r.error = text.substr(6);
        while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
    } else {
        r.error = text.empty() ? "no result" : "unreadable result: " + text;
    }
    return r;
}

}  // namespace velmora::bench
