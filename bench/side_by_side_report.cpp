/*
 * Turns the collected runs into the printed report: a block of rows per player, the block-size and
 * worst-case tables, the goals for each Velmora player, and the kernel paths against each other.
 * Figures are fetched through Lookup by player label and case id, and a missing one comes back as
 * 0 or null, which the printing functions test before they divide or print. Factors are audio time
 * over CPU time, so higher is better and a cost ratio is the inverse of a speed ratio; per-block
 * figures are times, where lower is better. The Measurements methods at the end reduce repeated
 * runs to one figure by the chosen statistic.
 */
#include "bench/side_by_side_report.h"

#include <algorithm>

#include "core/params/programs/factory_programs.h"

namespace velmora::bench {

namespace {

constexpr double kAgainstAmsynthGoal = 5.0;      // Velmora's 9-voice factor over amsynth's
constexpr double kAgainstZynGoal = 3.0;          // and over ZynAddSubFX's
constexpr double kNineVoicesGoal = 10.0;         // nine voices cost at most ten times one
constexpr double kTailNoise = 0.05;              // timing noise allowed between tail and held note
constexpr double kOtherThreadsShown = 0.05;      // helper threads' share worth a remark
constexpr double kSpreadShown = 0.10;            // runs this far apart are worth a remark
constexpr double kStaggeredGoal = 1.15;          // staggered notes cost at most this over together
constexpr double kSmallBlockGoal = 0.95;         // blocks of 64 at least this speed of blocks of 256
constexpr double kProgramShare = 0.10;           // a program change: a tenth of a 64-frame block
// About 1451 us of audio, so a program change has a budget of about 145 us. It has to match the
// block size and rate of the worst-case plays in the case table.
constexpr double kWorstBlockSeconds = 64 / 44100.0;

// The nine-voice variants by block size, rate and start, in the report's columns.
struct Column {
    const char* suffix;  // after "full/9" or "default/9"; empty for the held chord at 256
    const char* title;
};
// The suffixes have to match the ids built in the case table, as an id that is not found prints as
// a dash. The third entry has an empty suffix because the case at 256 frames is plain full/9 or
// default/9.
constexpr Column kColumns[] = {
    {"/b16", "16"}, {"/b64", "64"}, {"", "256"}, {"/b1024", "1024"}, {"/96k", "96k/256"},
    {"/staggered", "stag/256"}, {"/staggered/b64", "stag/64"},
};
// The plays timed block by block.
struct WorstPlay {
    const char* suffix;
    const char* title;
    const char* events;
};
// A play whose suffix begins with "/program" is looked up under factory/9 for Velmora, as
// worstCase decides; another play added here would be looked up under full/9.
constexpr WorstPlay kWorstPlays[] = {
    {"/notes", "note changes", "changes"},
    {"/sweep", "controller sweep", "every block"},
    {"/programs", "program changes", "changes"},
    {"/program_values", "program + values", "changes"},
};

// Takes a copy to sort. An even count averages the middle pair: 1, 2, 3 and 4 give 2.5. No values
// give 0, which the callers read as not measured.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// For factors, where the fastest run has the highest value. Times go through blockFigure, which
// takes the lowest instead.
double summary(std::vector<double> values, Statistic statistic) {
    if (statistic == Statistic::Best) return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return median(std::move(values));
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Holds a reference to the results, so it must not outlive them.
struct Lookup {
    const Results& results;
    Statistic statistic;
    // Returns 0 both for a case that was not run and for one without a successful run, so a caller
    // has to test for more than 0 before dividing.
    double factor(const Player& p, const std::string& id) const {
        auto it = results.find({p.label, id});
        return it == results.end() || it->second.empty() ? 0 : it->second.threadFactor(statistic);
    }
    // Null when the case has no per-block runs. The pointer leads into the results map and is
    // valid as long as that is.
    const Measurements* blocks(const Player& p, const std::string& id) const {
        auto it = results.find({p.label, id});
        return it == results.end() || it->second.blockRuns.empty() ? nullptr : &it->second;
    }
};

// The nine-voice case of a player: the full patch, or a peer's default.
std::string nineVoices(const Player& p, const char* suffix) {
    return std::string(p.subject == Subject::Peer ? "default/9" : "full/9") + suffix;
}
// Velmora's program plays are measured on its factory sound, the others on the full patch:
// "/program_values" gives factory/9/program_values and "/sweep" gives full/9/sweep. Peers use
// default/9 throughout.
std::string worstCase(const Player& p, const WorstPlay& w) {
    const bool program = std::string(w.suffix).rfind("/program", 0) == 0;
    return std::string(p.subject == Subject::Peer ? "default/9" : program ? "factory/9" : "full/9") + w.suffix;
}

// Both branches give ten characters for factors below ten million, which keeps the columns aligned
// when a figure is missing.
std::string cell(double factor) {
    char text[32];
    if (factor <= 0) return "         -";
    std::snprintf(text, sizeof text, "%9.1fx", factor);
    return text;
}

void printPlayer(std::FILE* out, const Player& p, const Lookup& look) {
    if (!p.missing.empty()) {
        std::fprintf(out, "%s: not measured: %s\n", p.label.c_str(), p.missing.c_str());
        return;
    }
    const Results& results = look.results;
    // `one` may be null for a sound that has no single-voice case, such as the tail patch. It is
    // tested before a string is made from it, since building a std::string from null is undefined.
    auto row = [&](const char* label, const char* one, const char* nine) {
        const double f1 = one ? look.factor(p, std::string(one)) : 0, f9 = look.factor(p, nine);
        std::fprintf(out, "  %-28s %s %s", label, cell(f1).c_str(), cell(f9).c_str());
        // The ratio is turned round to read as cost: 90x with one voice and 15x with nine means
        // that nine voices cost 6 times one.
        if (f1 > 0 && f9 > 0) std::fprintf(out, "   %6.2fx", f1 / f9);
        std::fprintf(out, "\n");
    };
    std::fprintf(out, "%s  (%s)\n", p.label.c_str(), p.path.c_str());
    if (p.subject == Subject::Velmora) {
        row("full patch", "full/1", "full/9");
        row((std::string("first program \"") + kFactoryPrograms[0].name + "\"").c_str(), "factory/1", "factory/9");
        row("tail patch, held", nullptr, "tail_held/9");
        row("tail patch, release", nullptr, "tail_release/9");
    } else {
        row("default patch", "default/1", "default/9");
    }
    // The loop below prints remarks about single cases and keeps the largest spread, so that noise
    // is reported once per player and not for each case.
    double widest = 0;
    const char* widestCase = nullptr;
    for (const SideCase& c : sideCases()) {
        if (c.subject != p.subject) continue;
        auto it = results.find({p.label, c.id});
        // Cases left out on the command line have no entry, and are passed over without a remark.
        if (it == results.end()) continue;
        const Measurements& m = it->second;
        // An error is shown even when other repetitions succeeded; the checks after it need at
        // least one successful run.
        if (!m.error.empty()) std::fprintf(out, "    %s: %s\n", c.id.c_str(), m.error.c_str());
        if (m.empty()) continue;
        // Exactly zero means that a chord still being held made no sound at all, so its factor
        // says little about the cost of playing. Release cases end in silence by design, and the
        // block plays do not record a level.
        if (c.play == Play::Held && m.lastRms() == 0.0f)
            std::fprintf(out, "    %s: silent at the end of the timed stretch\n", c.id.c_str());
        const double thread = m.threadFactor(look.statistic), process = m.processFactor(look.statistic);
        // Process time includes the helper threads, so its factor falls below the thread's when
        // they work: 60x against 50x is a difference of 0.20, above the 0.05 worth showing.
        if (process > 0 && thread / process - 1.0 > kOtherThreadsShown)
            std::fprintf(out, "    %s: %.1fx counting the plug-in's other threads too\n", c.id.c_str(), process);
        if (m.spread() > widest) {
            widest = m.spread();
            // Points into the case table, which lives as long as the process, so the name can be
            // printed after the loop.
            widestCase = c.id.c_str();
        }
    }
    // widestCase is set here, because widest starts at 0 and can rise only together with it.
    if (widest > kSpreadShown)
        std::fprintf(out, "    runs spread by up to %.0f %% of their median (%s): the machine was not quiet\n",
                     widest * 100, widestCase);
}

// One row per player that was found, with a dash for each case without figures. The two ratios at
// the end are printed when both of their cases were measured.
void printVariants(std::FILE* out, const std::vector<Player>& players, const Lookup& look) {
    std::fprintf(out,
                 "\nNine voices by block size (frames, 44.1 kHz unless said), rate and start (stag: %s):\n  %-22s",
                 "notes 37 frames apart", "");
    for (const Column& c : kColumns) std::fprintf(out, " %9s", c.title);
    std::fprintf(out, "   64/256  stag cost\n");
    for (const Player& p : players) {
        if (!p.missing.empty()) continue;
        std::fprintf(out, "  %-22s", p.label.c_str());
        for (const Column& c : kColumns) std::fprintf(out, " %s", cell(look.factor(p, nineVoices(p, c.suffix))).c_str());
        // The ratios run in opposite directions: 64/256 is a speed, where 0.95 means slightly
        // slower in small blocks, while the stagger figure is a cost, where 30x together and 24x
        // staggered give 1.25x.
        const double base = look.factor(p, nineVoices(p, "")), small = look.factor(p, nineVoices(p, "/b64")),
                     stag = look.factor(p, nineVoices(p, "/staggered"));
        if (base > 0 && small > 0) std::fprintf(out, "   %5.2fx", small / base); else std::fprintf(out, "        -");
        if (base > 0 && stag > 0) std::fprintf(out, "   %5.2fx", base / stag);
        std::fprintf(out, "\n");
    }
}

// The heading is held back until the first row with data, so a run restricted to other cases does
// not print an empty table.
void printWorstCases(std::FILE* out, const std::vector<Player>& players, const Lookup& look) {
    bool header = false;
    for (const Player& p : players) {
        if (!p.missing.empty()) continue;
        for (const WorstPlay& w : kWorstPlays) {
            const Measurements* m = look.blocks(p, worstCase(p, w));
            if (m == nullptr) continue;
            if (!header)
                std::fprintf(out,
                             "\nPer-block CPU time, us, nine voices, blocks of 64 at 44.1 kHz (%.0f us of audio each):\n"
                             "  %-22s %-17s %8s %8s %8s %8s   %s\n",
                             kWorstBlockSeconds * 1e6, "", "", "median", "p99", "p99.9", "max",
                             "blocks with an event: median, max");
            header = true;
            // Each figure is summarised over the runs on its own, so the median and the maximum in
            // one row may come from different repetitions. The factor turns seconds into
            // microseconds.
            auto us = [&](double BlockTimes::*f) { return m->blockFigure(f, look.statistic) * 1e6; };
            std::fprintf(out, "  %-22s %-17s %8.1f %8.1f %8.1f %8.1f", p.label.c_str(), w.title,
                         us(&BlockTimes::median), us(&BlockTimes::p99), us(&BlockTimes::p999), us(&BlockTimes::max));
            // A plug-in with fewer than two programs has no program change to time.
            if (m->blockRuns.front().eventBlocks == 0)
                std::fprintf(out, "          -        - (none: fewer than two programs)\n");
            else
                std::fprintf(out, "   %8.1f %8.1f (%s)\n", us(&BlockTimes::eventMedian), us(&BlockTimes::eventMax),
                             w.events);
        }
    }
}

// Called once for each Velmora player whose binary was found, so every kernel path is held to the
// goals separately.
void printGoals(std::FILE* out, const Player& v, const std::vector<Player>& players, const Lookup& look) {
    std::fprintf(out, "\nGoals, %s:\n", v.label.c_str());
    auto label = [&](const std::string& text) { std::fprintf(out, "  %-60s", text.c_str()); };
    struct Target {
        const char* label;
        const char* id;
    };
    // Both targets are nine-voice ids; the loop over one against nine voices further down derives
    // the single-voice id from them.
    const Target targets[] = {{"full patch", "full/9"}, {"first program", "factory/9"}};
    for (const Player& peer : players) {
        if (peer.subject != Subject::Peer) continue;
        // Any peer not labelled "amsynth" is held to the ZynAddSubFX goal, which is correct for
        // the two peers in the list. The staggered comparison below chooses the same way.
        const double goal = peer.label == "amsynth" ? kAgainstAmsynthGoal : kAgainstZynGoal;
        const double theirs = look.factor(peer, "default/9");
        for (const Target& t : targets) {
            const double ours = look.factor(v, t.id);
            label(std::string(t.label) + ", 9 voices, against " + peer.label + "'s 9:");
            // A missing figure is spelled out here, whereas the goals further down are left out
            // when one of their figures is missing.
            if (ours <= 0 || theirs <= 0)
                std::fprintf(out, "not measured\n");
            else
                std::fprintf(out, "%5.2fx as fast  (%.1fx against %.1fx, goal >= %.0fx)  %s\n", ours / theirs, ours,
                             theirs, goal, verdict(ours / theirs >= goal));
        }
    }
    for (const Target& t : targets) {
        // Cuts the id at its first slash, so "full/9" gives "full" and the single-voice case is
        // full/1.
        const std::string base = std::string(t.id).substr(0, std::string(t.id).find('/'));
        const double one = look.factor(v, (base + "/1").c_str()), nine = look.factor(v, t.id);
        if (one <= 0 || nine <= 0) continue;
        label(std::string(t.label) + ", 9 voices against 1:");
        // A cost ratio: 90x with one voice and 10x with nine is 9 times the cost, within the goal
        // of 10.
        std::fprintf(out, "%5.2fx the cost  (goal <= %.0fx)  %s\n", one / nine, kNineVoicesGoal,
                     verdict(one / nine <= kNineVoicesGoal));
    }
    for (const Player& peer : players) {
        if (peer.subject != Subject::Peer) continue;
        const double goal = peer.label == "amsynth" ? kAgainstAmsynthGoal : kAgainstZynGoal;
        // Both sides are taken from their staggered cases, so the peer meets the same 37 frames
        // between note starts as Velmora.
        const double ours = look.factor(v, "full/9/staggered"), theirs = look.factor(peer, "default/9/staggered");
        if (ours <= 0 || theirs <= 0) continue;
        label("full patch, 9 staggered, against " + peer.label + "'s 9 staggered:");
        std::fprintf(out, "%5.2fx as fast  (%.1fx against %.1fx, goal >= %.0fx)  %s\n", ours / theirs, ours, theirs,
                     goal, verdict(ours / theirs >= goal));
    }
    const double together = look.factor(v, "full/9"), staggered = look.factor(v, "full/9/staggered");
    if (together > 0 && staggered > 0) {
        label("full patch, 9 staggered against 9 together:");
        // Together over staggered is the extra cost of staggering: 44x against 40x gives 1.10,
        // inside the 1.15 allowed.
        std::fprintf(out, "%5.2fx the cost  (goal <= %.2fx)  %s\n", together / staggered, kStaggeredGoal,
                     verdict(together / staggered <= kStaggeredGoal));
    }
    const double small = look.factor(v, "full/9/b64");
    if (together > 0 && small > 0) {
        label("full patch, 9 voices, blocks of 64 against 256:");
        // Here the ratio is a speed and not a cost, so the goal is a lower limit: 39x in blocks of
        // 64 against 40x in blocks of 256 is 0.98 and meets 0.95.
        std::fprintf(out, "%5.2fx the speed  (goal >= %.2fx)  %s\n", small / together, kSmallBlockGoal,
                     verdict(small / together >= kSmallBlockGoal));
    }
    for (const char* id : {"factory/9/programs", "factory/9/program_values"}) {
        const Measurements* m = look.blocks(v, id);
        if (m == nullptr) continue;
        // The price of a change is what its block costs beyond the usual one. The median covers
        // all blocks, but with one change in 32 blocks it is hardly moved by them. A median of 180
        // us and an event median of 300 us leave 120 us, within a budget of about 145 us.
        const double extra = m->blockFigure(&BlockTimes::eventMedian, look.statistic) -
                             m->blockFigure(&BlockTimes::median, look.statistic);
        const double budget = kProgramShare * kWorstBlockSeconds;
        // One side is made a std::string so that the text is compared; comparing two character
        // pointers would compare addresses.
        label(std::string(id == std::string("factory/9/programs") ? "host program change" : "program change + values") +
              ", extra on its block:");
        std::fprintf(out, "%5.0f us  (longest block %.0f us, goal <= %.0f us)  %s\n", extra * 1e6,
                     m->blockFigure(&BlockTimes::eventMax, look.statistic) * 1e6, budget * 1e6,
                     verdict(extra <= budget));
    }
    const double held = look.factor(v, "tail_held/9"), tail = look.factor(v, "tail_release/9");
    if (held > 0 && tail > 0) {
        label("release tail against held note, 9 voices:");
        // Held over tail is the cost of the tail relative to the held note. 42x held and 41x in
        // the tail give 1.02, which passes because of the 5 % allowed for noise.
        std::fprintf(out, "%5.2fx the cost  (goal <= 1 within %.0f %%)  %s\n", held / tail, kTailNoise * 100,
                     verdict(held / tail <= 1.0 + kTailNoise));
    }
}

}  // namespace

// Computes a factor for each run first and then summarises them, so one slow run does not drag
// down the median as it would a total over all runs.
double Measurements::threadFactor(Statistic statistic) const {
    std::vector<double> f;
    for (const Timing& t : runs) f.push_back(t.threadFactor());
    return summary(std::move(f), statistic);
}

double Measurements::processFactor(Statistic statistic) const {
    std::vector<double> f;
    for (const Timing& t : runs) f.push_back(t.processFactor());
    return summary(std::move(f), statistic);
}

// The distance between the slowest and the fastest run as a share of the median, whichever
// statistic the report uses. Runs of 48x, 50x and 54x give 6 / 50 = 0.12, above the 0.10 worth a
// remark. A single run has no spread.
double Measurements::spread() const {
    if (runs.size() < 2) return 0;
    double low = runs[0].threadFactor(), high = low;
    for (const Timing& t : runs) {
        low = std::min(low, t.threadFactor());
        high = std::max(high, t.threadFactor());
    }
    return (high - low) / threadFactor(Statistic::Median);
}

// Lower times are better, so the best run is the minimum here, the opposite of summary. The member
// pointer lets one function serve all the double fields of BlockTimes.
double Measurements::blockFigure(double BlockTimes::*field, Statistic statistic) const {
    std::vector<double> v;
    for (const BlockTimes& b : blockRuns) v.push_back(b.*field);
    if (statistic == Statistic::Best) return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
    return median(std::move(v));
}

// Looks at the latest successful run alone; an earlier silent one does not show.
float Measurements::lastRms() const { return runs.empty() ? 0.0f : runs.back().lastRms; }

// Prints the sections in a fixed order and ends early when there is no Velmora player, or no pair
// of kernel paths, left to compare.
void printReport(std::FILE* out, const RunSettings& settings, const std::vector<Player>& players,
                 const Results& results) {
    const Lookup look{results, settings.statistic};
    const std::string runs = std::to_string(settings.repetitions) + " runs";
    // With one repetition the median and the fastest are the same run, so neither is named.
    const std::string how = settings.repetitions == 1                       ? "single runs"
                            : settings.statistic == Statistic::Best ? "the fastest of " + runs
                                                                    : "medians of " + runs;
    const std::string where = settings.core >= 0 ? "all on core " + std::to_string(settings.core) : "not pinned";
    std::fprintf(out,
                 "\nReal-time factors: seconds of audio per CPU second of the thread that makes the processing\n"
                 "calls; 44.1 kHz, blocks of 256, notes held %.3g s after a second of attack; %s; %s\n\n",
                 settings.seconds, where.c_str(), how.c_str());
    std::fprintf(out, "  %-28s %10s %10s   %s\n", "", "1 voice", "9 voices", "9 against 1 (cost)");
    for (const Player& p : players) printPlayer(out, p, look);
    printVariants(out, players, look);
    printWorstCases(out, players, look);

    // The first Velmora player whose binary exists becomes the yardstick for the other kernel
    // paths; for the default kernel list that is "portable". It points into `players`, which stays
    // unchanged during the call.
    const Player* reference = nullptr;
    for (const Player& p : players) {
        if (p.subject != Subject::Velmora || !p.missing.empty()) continue;
        printGoals(out, p, players, look);
        if (reference == nullptr) reference = &p;
    }
    if (reference == nullptr) return;
    const double base = look.factor(*reference, "full/9");
    bool header = false;
    for (const Player& p : players) {
        // The reference is recognised by its address and left out of its own comparison. Without a
        // full/9 figure for it there is nothing to divide by, and the table does not appear.
        if (p.subject != Subject::Velmora || &p == reference || !p.missing.empty() || base <= 0) continue;
        const double f = look.factor(p, "full/9");
        if (f <= 0) continue;
        if (!header) std::fprintf(out, "\nKernel paths against %s, full patch, 9 voices:\n", reference->label.c_str());
        header = true;
        // The staggered ratio is an addition to the row and is dropped when either side lacks it,
        // while the main ratio stays.
        const double sb = look.factor(*reference, "full/9/staggered"), sf = look.factor(p, "full/9/staggered");
        std::fprintf(out, "  %-22s %6.2fx as fast", p.label.c_str(), f / base);
        if (sb > 0 && sf > 0) std::fprintf(out, "   staggered %6.2fx", sf / sb);
        std::fprintf(out, "\n");
    }
    const Player* avx2 = nullptr;
    const Player* avx512 = nullptr;
    for (const Player& p : players) {
        if (p.subject != Subject::Velmora || !p.missing.empty()) continue;
        if (p.kernel == "avx2") avx2 = &p;
        if (p.kernel == "avx512") avx512 = &p;
    }
    // The goal between these two paths needs both of them, so it disappears when --kernels names
    // just one or the processor lacks one.
    if (avx2 == nullptr || avx512 == nullptr) return;
    for (const char* id : {"full/9", "full/9/staggered"}) {
        // AVX-512 over AVX2: 55x against 50x gives 1.10 and meets the goal, while anything below 1
        // means that the wider path is the slower one.
        const double a = look.factor(*avx2, id), b = look.factor(*avx512, id);
        if (a <= 0 || b <= 0) continue;
        std::fprintf(out, "  AVX-512 against AVX2, %-18s %5.2fx as fast  (goal >= 1)  %s\n", id, b / a,
                     verdict(b / a >= 1.0));
    }
}

}  // namespace velmora::bench
