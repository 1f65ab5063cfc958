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

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double summary(std::vector<double> values, Statistic statistic) {
    if (statistic == Statistic::Best) return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return median(std::move(values));
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

struct Lookup {
    const Results& results;
    Statistic statistic;
    double factor(const Player& p, const char* id) const {
        auto it = results.find({p.label, id});
        return it == results.end() || it->second.empty() ? 0 : it->second.threadFactor(statistic);
    }
};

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
    auto row = [&](const char* label, const char* one, const char* nine) {
        const double f1 = one ? look.factor(p, one) : 0, f9 = look.factor(p, nine);
        std::fprintf(out, "  %-28s %s %s", label, cell(f1).c_str(), cell(f9).c_str());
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
    double widest = 0;
    const char* widestCase = nullptr;
    for (const SideCase& c : sideCases()) {
        if (c.subject != p.subject) continue;
        auto it = results.find({p.label, c.id});
        if (it == results.end()) continue;
        const Measurements& m = it->second;
        if (!m.error.empty()) std::fprintf(out, "    %s: %s\n", c.id, m.error.c_str());
        if (m.empty()) continue;
        if (c.play == Play::Held && m.lastRms() == 0.0f)
            std::fprintf(out, "    %s: silent at the end of the timed stretch\n", c.id);
        const double thread = m.threadFactor(look.statistic), process = m.processFactor(look.statistic);
        if (process > 0 && thread / process - 1.0 > kOtherThreadsShown)
            std::fprintf(out, "    %s: %.1fx counting the plug-in's other threads too\n", c.id, process);
        if (m.spread() > widest) {
            widest = m.spread();
            widestCase = c.id;
        }
    }
    if (widest > kSpreadShown)
        std::fprintf(out, "    runs spread by up to %.0f %% of their median (%s): the machine was not quiet\n",
                     widest * 100, widestCase);
}

void printGoals(std::FILE* out, const Player& v, const std::vector<Player>& players, const Lookup& look) {
    std::fprintf(out, "\nGoals, %s:\n", v.label.c_str());
    auto label = [&](const std::string& text) { std::fprintf(out, "  %-52s", text.c_str()); };
    struct Target {
        const char* label;
        const char* id;
    };
    const Target targets[] = {{"full patch", "full/9"}, {"first program", "factory/9"}};
    for (const Player& peer : players) {
        if (peer.subject != Subject::Peer) continue;
        const double goal = peer.label == "amsynth" ? kAgainstAmsynthGoal : kAgainstZynGoal;
        const double theirs = look.factor(peer, "default/9");
        for (const Target& t : targets) {
            const double ours = look.factor(v, t.id);
            label(std::string(t.label) + ", 9 voices, against " + peer.label + "'s 9:");
            if (ours <= 0 || theirs <= 0)
                std::fprintf(out, "not measured\n");
            else
                std::fprintf(out, "%5.2fx as fast  (%.1fx against %.1fx, goal >= %.0fx)  %s\n", ours / theirs, ours,
                             theirs, goal, verdict(ours / theirs >= goal));
        }
    }
    for (const Target& t : targets) {
        const std::string base = std::string(t.id).substr(0, std::string(t.id).find('/'));
        const double one = look.factor(v, (base + "/1").c_str()), nine = look.factor(v, t.id);
        if (one <= 0 || nine <= 0) continue;
        label(std::string(t.label) + ", 9 voices against 1:");
        std::fprintf(out, "%5.2fx the cost  (goal <= %.0fx)  %s\n", one / nine, kNineVoicesGoal,
                     verdict(one / nine <= kNineVoicesGoal));
    }
    const double held = look.factor(v, "tail_held/9"), tail = look.factor(v, "tail_release/9");
    if (held > 0 && tail > 0) {
        label("release tail against held note, 9 voices:");
        std::fprintf(out, "%5.2fx the cost  (goal <= 1 within %.0f %%)  %s\n", held / tail, kTailNoise * 100,
                     verdict(held / tail <= 1.0 + kTailNoise));
    }
}

}  // namespace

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

double Measurements::spread() const {
    if (runs.size() < 2) return 0;
    double low = runs[0].threadFactor(), high = low;
    for (const Timing& t : runs) {
        low = std::min(low, t.threadFactor());
        high = std::max(high, t.threadFactor());
    }
    return (high - low) / threadFactor(Statistic::Median);
}

float Measurements::lastRms() const { return runs.empty() ? 0.0f : runs.back().lastRms; }

void printReport(std::FILE* out, const RunSettings& settings, const std::vector<Player>& players,
                 const Results& results) {
    const Lookup look{results, settings.statistic};
    const std::string runs = std::to_string(settings.repetitions) + " runs";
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
        if (p.subject != Subject::Velmora || &p == reference || !p.missing.empty() || base <= 0) continue;
        const double f = look.factor(p, "full/9");
        if (f <= 0) continue;
        if (!header) std::fprintf(out, "\nKernel paths against %s, full patch, 9 voices:\n", reference->label.c_str());
        header = true;
        std::fprintf(out, "  %-22s %6.2fx as fast\n", p.label.c_str(), f / base);
    }
}

}  // namespace velmora::bench
