/*
 * Builds the table of cases, measures one case on one loaded plug-in, and turns the result into a
 * line of text and back. measureCase loads the binary, applies Velmora's patch and lets it settle,
 * then follows the play: a held chord timed in one stretch, releases timed until silence, or
 * measureBlocks for plays whose blocks are timed singly. The parent and its children are the same
 * program, so an id taken from the table in one is found in the other. The writer and reader of
 * the result line share a fixed order of twelve numbers and must change together.
 */
#include "bench/side_by_side_cases.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "bench/bench_synth.h"

namespace velmora::bench {

namespace {

constexpr double kAttackSeconds = 1.0;    // untimed, so every envelope has reached its sustain
constexpr double kSettleSeconds = 0.25;   // silence after loading, for peers that start slowly
constexpr double kLongestTail = 20.0;     // a release that has not ended by then is an error
constexpr int kStaggerFrames = 37;        // between staggered starts: no multiple of a control tick
// The report's heading and its program-change budget are written for 64 frames at 44.1 kHz, about
// 1.45 ms of audio, so a change here has to be made there as well.
constexpr int kWorstBlock = 64;           // the block size the worst cases are timed at
constexpr int kNoteChangeEvery = 16;      // blocks between note changes (23 ms at 64 frames)
constexpr int kProgramEvery = 32;         // blocks between program changes (46 ms)

// Velmora's cases and the peers' that play the same notes at the same rates and block sizes.
std::vector<SideCase> makeCases() {
    // Fields left out take the defaults of SideCase: blocks of 256, 44.1 kHz and no stagger. The
    // report finds its figures by these exact ids, so a renamed id loses its rows there.
    std::vector<SideCase> cases = {
        {"full/1", Subject::Velmora, BenchPatch::Full, Play::Held, 1},
        {"full/9", Subject::Velmora, BenchPatch::Full, Play::Held, 9},
        {"factory/1", Subject::Velmora, BenchPatch::FirstFactory, Play::Held, 1},
        {"factory/9", Subject::Velmora, BenchPatch::FirstFactory, Play::Held, 9},
        {"tail_held/9", Subject::Velmora, BenchPatch::Tail, Play::Held, 9},
        {"tail_release/9", Subject::Velmora, BenchPatch::Tail, Play::Release, 9},
        {"default/1", Subject::Peer, BenchPatch::Full, Play::Held, 1},
        {"default/9", Subject::Peer, BenchPatch::Full, Play::Held, 9},
    };
    struct Variant {
        const char* suffix;
        Play play;
        int block;
        double rate;
        int stagger;
        bool program;  // played on the first factory program (Velmora)
    };
    // The report repeats these suffixes with a leading slash in its own tables, and a suffix that
    // differs there shows up as an empty cell or a left-out row.
    static const Variant kVariants[] = {
        {"b16", Play::Held, 16, 44100.0, 0, false},
        {"b64", Play::Held, 64, 44100.0, 0, false},
        {"b1024", Play::Held, 1024, 44100.0, 0, false},
        {"96k", Play::Held, 256, 96000.0, 0, false},
        {"staggered", Play::Held, 256, 44100.0, kStaggerFrames, false},
        {"staggered/b64", Play::Held, 64, 44100.0, kStaggerFrames, false},
        {"notes", Play::NoteChanges, kWorstBlock, 44100.0, kStaggerFrames, false},
        {"sweep", Play::Sweep, kWorstBlock, 44100.0, kStaggerFrames, false},
        {"programs", Play::Programs, kWorstBlock, 44100.0, 0, true},
        {"program_values", Play::ProgramValues, kWorstBlock, 44100.0, 0, true},
    };
    for (Subject s : {Subject::Velmora, Subject::Peer})
        for (const Variant& v : kVariants) {
            // The base names the sound: "programs" becomes factory/9/programs for Velmora and
            // default/9/programs for a peer, while "b64" becomes full/9/b64 and default/9/b64.
            const char* base = s == Subject::Peer ? "default" : v.program ? "factory" : "full";
            const BenchPatch patch = v.program ? BenchPatch::FirstFactory : BenchPatch::Full;
            // Ten variants for two subjects add 20 cases to the eight above, 28 in all.
            cases.push_back({std::string(base) + "/9/" + v.suffix, s, patch, v.play, 9, v.block, v.rate, v.stagger});
        }
    return cases;
}

// Takes the nearest rank and needs ascending input. With 1000 values the 0.99 point is 0.99 * 999
// + 0.5 = 989.51, cut to index 989; with four values the median is index 2, the upper of the
// middle pair. A fraction of at most 1 cannot pass the last element.
double at(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    return sorted[std::size_t(fraction * double(sorted.size() - 1) + 0.5)];
}

// Takes its vectors by value because it sorts them. With no events the event figures are 0, and
// eventBlocks is what tells the report that nothing happened rather than that it was free.
void summarise(std::vector<double> all, std::vector<double> events, BlockTimes& out) {
    std::sort(all.begin(), all.end());
    std::sort(events.begin(), events.end());
    out.blocks = long(all.size());
    out.eventBlocks = long(events.size());
    out.median = at(all, 0.5);
    out.p99 = at(all, 0.99);
    out.p999 = at(all, 0.999);
    out.max = all.empty() ? 0 : all.back();
    out.eventMedian = at(events, 0.5);
    out.eventMax = events.empty() ? 0 : events.back();
}

// The worst-case plays: the chord held through its attack, then every block timed while the
// play's events happen.
void measureBlocks(const SideCase& c, PluginPlayer& player, double seconds, CaseResult& result) {
    vsthost::Plugin& plugin = player.plugin();
    std::vector<int> notes = heldNotes(c.voices);
    // The plays switch between programs 0 and 1, so two are enough. The max below keeps a negative
    // count from becoming a huge vector size.
    const int programs = std::min(plugin.numPrograms(), 2);
    std::vector<std::vector<float>> programValues(std::max(programs, 0));
    // Each program's values are read by selecting it first, and this is done before the notes
    // start so that the reading stays out of the timed blocks.
    if (c.play == Play::ProgramValues)
        for (int p = 0; p < programs; ++p) {
            plugin.setProgram(p);
            for (int i = 0; i < plugin.numParams(); ++i) programValues[p].push_back(plugin.parameter(i));
        }
    if (programs > 0) plugin.setProgram(0);

    player.noteOn(notes, 100, c.stagger);
    player.render(kAttackSeconds);

    const long blocks = player.blocksIn(seconds);
    const int frames = player.blockFrames();
    std::vector<double> all, events;
    // The number of blocks is known in advance, so reserving here keeps the vectors from
    // reallocating between timed blocks.
    all.reserve(blocks);
    events.reserve(blocks);
    int program = 0;
    long changes = 0;
    for (long b = 0; b < blocks; ++b) {
        bool event = false;
        auto before = [&] {};
        double t = 0;
        switch (c.play) {
            case Play::NoteChanges:
                if (b % kNoteChangeEvery == 0) {
                    // One voice's note moves a semitone and back, at a frame that walks through the block.
                    const std::size_t k = std::size_t(changes % long(notes.size()));
                    // With nine notes, changes 0 to 8 move each note up a semitone and changes 9
                    // to 17 move each back down, so the chord is itself again after 18. The moved
                    // note is stored below, so the next note-off for this voice names the note
                    // that is sounding.
                    const int moved = notes[k] + ((changes / long(notes.size())) % 2 == 0 ? 1 : -1);
                    // In blocks of 64 the offsets run 0, 37, 10, 47 and so on. As 37 and 64 share
                    // no factor, each frame of the block has its turn within 64 changes.
                    const long offset = (changes * kStaggerFrames) % frames;
                    player.queue(vsthost::MidiMessage::noteOff(0, notes[k]), offset);
                    player.queue(vsthost::MidiMessage::noteOn(0, moved, 100), offset);
                    notes[k] = moved;
                    ++changes;
                    event = true;
                }
                t = player.timedBlock(before);
                break;
            case Play::Sweep: {
                // A triangle with a period of 254 blocks: it climbs from 0 to 126, holds 126 for a
                // second block, and falls back to 0.
                const int value = int(b % 254 < 127 ? b % 254 : 253 - b % 254);
                player.queue(vsthost::MidiMessage::controlChange(0, 1, value), frames / 4);
                // Runs against the first controller, from 127 down to 1. The three messages sit at
                // frames 16, 32 and 48 of a 64-frame block, so they do not share a frame.
                player.queue(vsthost::MidiMessage::controlChange(0, 74, 127 - value), frames / 2);
                // Stays inside the 14-bit range around the centre of 8192: value 0 gives 4096 and
                // value 126 gives 12160.
                player.queue(vsthost::MidiMessage::pitchBend(0, 8192 + (value - 64) * 64), 3 * frames / 4);
                event = true;
                t = player.timedBlock(before);
                break;
            }
            case Play::Programs:
            case Play::ProgramValues:
                // The first change falls on block 31, after 31 undisturbed ones. A plug-in with
                // fewer than two programs gets no event at all, which the report states in its
                // row.
                if (programs > 1 && b % kProgramEvery == kProgramEvery - 1) {
                    program = 1 - program;
                    event = true;
                    // The change is handed to timedBlock as its hook instead of being made ahead
                    // of the call. The report takes what these blocks cost beyond the median as
                    // the price of the change.
                    t = player.timedBlock([&] {
                        plugin.setProgram(program);
                        if (c.play == Play::ProgramValues)
                            for (int i = 0; i < int(programValues[program].size()); ++i)
                                plugin.setParameter(i, programValues[program][i]);
                    });
                } else {
                    t = player.timedBlock(before);
                }
                break;
            // Held and Release do not reach this loop, since measureCase sends just the plays that
            // time every block here.
            default: break;
        }
        all.push_back(t);
        if (event) events.push_back(t);
        // There is one CPU time per block, so both totals receive it. lastRms is not set here, and
        // the report checks for silence in Held cases alone.
        result.timing.threadCpu += t;
        result.timing.processCpu += t;
        result.timing.audioSeconds += frames / player.sampleRate();
    }
    summarise(std::move(all), std::move(events), result.blocks);
}

}  // namespace

// Built on the first call and kept until the process ends, so pointers and references to its
// cases, such as those from findSideCase, stay valid.
const std::vector<SideCase>& sideCases() {
    static const std::vector<SideCase> cases = makeCases();
    return cases;
}

const SideCase* findSideCase(const std::string& id) {
    for (const SideCase& c : sideCases())
        if (id == c.id) return &c;
    return nullptr;
}

// A failure comes back in `error`, which load and applyPatch are given to fill; an empty one means
// the timing can be used.
CaseResult measureCase(const SideCase& c, const std::string& pluginPath, double seconds) {
    CaseResult result;
    PluginPlayer player;
    if (!player.load(pluginPath, result.error, c.rate, c.block)) return result;
    if (c.subject == Subject::Velmora && !applyPatch(player.plugin(), c.patch, result.error)) return result;
    player.render(kSettleSeconds);

    if (timesEveryBlock(c.play)) {
        measureBlocks(c, player, seconds, result);
        return result;
    }
    const std::vector<int> notes = heldNotes(c.voices);
    if (c.play == Play::Held) {
        player.noteOn(notes, 100, c.stagger);
        player.render(kAttackSeconds);
        player.renderTimed(seconds, result.timing);
        return result;
    }
    // Each round holds the chord untimed through the attack and times the release alone. If a tail
    // lasts 3 s and 10 s are asked for, four rounds run and 12 s are timed.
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
    const BlockTimes& b = r.blocks;
    // Large enough for the longest line: ten numbers of at most 16 characters, two counts of at
    // most 20, the separators and the "ok" come to well under 400.
    char text[400];
    std::snprintf(text, sizeof text, "ok %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %ld %ld\n",
                  r.timing.audioSeconds, r.timing.threadCpu, r.timing.processCpu, double(r.timing.lastRms), b.median,
                  b.p99, b.p999, b.max, b.eventMedian, b.eventMax, b.blocks, b.eventBlocks);
    return text;
}

CaseResult parseResult(const std::string& text) {
    CaseResult r;
    if (text.rfind("ok ", 0) == 0) {
        double audio = 0, thread = 0, process = 0, rms = 0;
        BlockTimes& b = r.blocks;
        // A count other than 12 means the line was cut short or has another format, and none of it
        // is used.
        if (std::sscanf(text.c_str() + 3, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %ld %ld", &audio, &thread, &process,
                        &rms, &b.median, &b.p99, &b.p999, &b.max, &b.eventMedian, &b.eventMax, &b.blocks,
                        &b.eventBlocks) == 12) {
            r.timing = {audio, thread, process, float(rms)};
            return r;
        }
        // sscanf may have stored some block figures before it stopped, so the result is cleared
        // before the error is set below.
        r = CaseResult{};
    }
    if (text.rfind("error ", 0) == 0) {
        // The trailing newline is removed because the message is printed inside lines of the
        // report.
        r.error = text.substr(6);
        while (!r.error.empty() && r.error.back() == '\n') r.error.pop_back();
    } else {
        r.error = text.empty() ? "no result" : "unreadable result: " + text;
    }
    return r;
}

}  // namespace velmora::bench
