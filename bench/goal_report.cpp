/*
 * Gathers the realtime_x counter of each benchmark while the console report prints as usual, then
 * closes with a summary that sets those figures against the goals. ReportRuns files every figure
 * under its benchmark's name in one of two maps, realtime() looks a name up, and Finalize turns
 * pairs of figures into ratios and verdicts. A comparison whose figures were not measured is left
 * out, so a filtered run still gives a valid summary. The names looked up in Finalize must match
 * the registered ones exactly, or their lines vanish silently.
 */
#include "bench/goal_report.h"

#include <cstdio>
#include <ostream>

#include "core/params/programs/factory_programs.h"
#include "engine/word_state.h"

namespace velmora::bench {

namespace {

constexpr double kFullPatchGoal = 300.0;       // times real time, nine voices, one core
constexpr double kAgainstGenericGoal = 2.0;    // the specialised loops against the plain one
constexpr double kNineVoicesGoal = 10.0;       // nine voices cost at most ten times one
constexpr double kTailNoise = 0.05;            // timing noise allowed between tail and held note

// snprintf cuts a result at 199 characters, so a longer line loses its end. The pattern is a plain
// argument, so each value's type must be matched to its specifier by hand.
template <typename... Values>
std::string format(const char* pattern, Values... values) {
    char text[200];
    snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

// Runs that failed or carry no realtime_x are skipped. The key is function_name, which holds no
// repetition or aggregate suffix, so a benchmark's single runs and its median share one key.
void GoalReport::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const auto it = run.counters.find("realtime_x");
        if (it == run.counters.end()) continue;
        const std::string name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") median_[name] = it->second.value;
        } else {
            // With repetitions each run overwrites the one before, so this keeps the last; the
            // median takes precedence in realtime().
            single_[name] = it->second.value;
        }
    }
}

// On false, value is left untouched, so callers test the result before they read it.
bool GoalReport::realtime(const std::string& name, double& value) const {
    if (auto it = median_.find(name); it != median_.end()) {
        value = it->second;
        return true;
    }
    if (auto it = single_.find(name); it != single_.end()) {
        value = it->second;
        return true;
    }
    return false;
}

void GoalReport::Finalize() {
    std::ostream& out = GetOutputStream();
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    out << "\nGoals (real-time factor: seconds of audio per CPU second, 44.1 kHz, blocks of 256;"
        << (median_.empty() ? " single runs" : " medians of the repetitions") << ")\n";
    out << "  kernel path: " << kernel::pathName(kernel::chosenPath()) << " (widest on this processor: "
        << kernel::pathName(kernel::widestPath()) << "; VELMORA_KERNEL=portable|avx2|avx512 picks another)\n";

    struct Patch {
        const char* label;
        const char* id;
    };
    const Patch patches[] = {{"full patch", "full"}, {"full patch, steady sustain", "full_steady"}};
    for (const Patch& p : patches) {
        const std::string id = p.id;
        double engine9, engine1, generic9, generic1;
        if (!realtime(id + "/engine/voices:9", engine9)) continue;
        // The padding lines up the figures: "full patch" has 10 characters and gets 20 spaces. A
        // label may have at most 30, since the unsigned subtraction would wrap beyond that.
        out << "  " << p.label << ", 9 voices:" << std::string(30 - std::string(p.label).size(), ' ')
            << format("%8.1fx real time   (goal >= %.0fx)   ", engine9, kFullPatchGoal)
            << verdict(engine9 >= kFullPatchGoal) << "\n";
        if (realtime(id + "/generic/voices:9", generic9))
            out << format("    against the plain loop, 9 voices: %5.2fx faster (plain loop %.1fx, goal >= %.0fx)   ",
                          engine9 / generic9, generic9, kAgainstGenericGoal)
                << verdict(engine9 / generic9 >= kAgainstGenericGoal) << "\n";
        if (realtime(id + "/engine/voices:1", engine1) && realtime(id + "/generic/voices:1", generic1))
            out << format("    against the plain loop, 1 voice:  %5.2fx faster (plain loop %.1fx)\n",
                          engine1 / generic1, generic1);
    }

    // A real-time factor falls as cost rises, so the cost ratio is one / nine, not the reverse:
    // 2700x for one voice and 300x for nine give 9.00x the cost, within the goal of 10.
    auto perVoice = [&](const std::string& label, const std::string& base) {
        double one, nine;
        if (!realtime(base + "/voices:1", one) || !realtime(base + "/voices:9", nine)) return;
        const double ratio = one / nine;
        out << "  9 voices against 1, " << label << std::string(label.size() < 12 ? 12 - label.size() : 0, ' ')
            << format(": %5.2fx the cost  (1 voice %.0fx, 9 voices %.0fx, goal <= %.0fx)   ", ratio, one, nine,
                      kNineVoicesGoal)
            << verdict(ratio <= kNineVoicesGoal) << "\n";
    };
    perVoice("full patch", "full/engine");
    perVoice("full steady", "full_steady/engine");
    for (int p = 0; p < kFactoryProgramCount; ++p) {
        std::string name = kFactoryPrograms[p].name;
        std::string id = name;
        // Benchmark names carry underscores for spaces, while the printed label keeps the
        // program's own name.
        for (char& c : id)
            if (c == ' ') c = '_';
        perVoice(name, "factory/" + id);
    }

    double held, tail;
    // Again the inverse of speed: held 300x against tail 290x gives 1.03x the cost, which passes
    // because the limit is 1.05.
    if (realtime("tail/held/voices:9", held) && realtime("tail/release/voices:9", tail))
        out << format("  release tail against held note:  %5.2fx the cost  (held %.0fx, tail %.0fx, goal <= 1 within %.0f %%)   ",
                      held / tail, held, tail, kTailNoise * 100)
            << verdict(held / tail <= 1.0 + kTailNoise) << "\n";
    double flushed, unflushed;
    if (realtime("tail/release_generic/voices:9", flushed) &&
        realtime("tail/release_generic_unflushed/voices:9", unflushed))
        out << format("  plain loop's tail without flushing: %5.2fx the cost of flushed (%.0fx against %.0fx)\n",
                      flushed / unflushed, unflushed, flushed);
    ConsoleReporter::Finalize();
}

}  // namespace velmora::bench
