// velmora_side_by_side: Velmora's binary and Debian's amsynth and ZynAddSubFX binaries, loaded
// through host/ and played the same held notes in one run on one pinned core, with their
// real-time factors at several block sizes and rates, held together and staggered, the
// per-block worst cases with note changes, controller sweeps and program changes, and the
// engine's goals against the peers. Velmora runs once per kernel
// path, each in a child process with VELMORA_KERNEL set, since the path is chosen at load.
#include <getopt.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "bench/child_run.h"
#include "bench/side_by_side_report.h"

namespace velmora::bench {

namespace {

// The main loop hands this name to runSelf with a kernel name for Velmora's players and with no
// value for the peers.
constexpr const char* kKernelVariable = "VELMORA_KERNEL";
constexpr const char* kAmsynthPath = "/usr/lib/vst/amsynth_vst.so";
constexpr const char* kZynPath = "/usr/lib/vst/ZynAddSubFX.so";

// One struct serves both roles of the program: the parent fills it from the user's command line,
// and a child gets its case, plug-in and seconds through the same options. Empty lists mean no
// restriction.
struct Options {
    double seconds = 10.0;
    int repetitions = 5;
    int core = -2;  // -2: the last core this process may run on; -1: not pinned
    std::string velmora = VELMORA_BUILT_PLUGIN;
    std::string amsynth = kAmsynthPath;
    std::string zyn = kZynPath;
    std::vector<std::string> kernels;  // empty: every path this processor has
    bool peers = true;
    Statistic statistic = Statistic::Median;
    bool verbose = false;
    std::vector<std::string> cases;  // id prefixes; empty: every case
    // A child's task.
    std::string childCase, childPlugin;
    // Decides the role in main: any value from 0 up makes this process a child that measures one
    // case and writes to that descriptor, and -1 leaves it the parent.
    int resultFd = -1;
};

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: velmora_side_by_side [options]\n"
                 "  --seconds S        timed seconds of held notes per case (10)\n"
                 "  --repetitions N    runs of every case, the median reported (5)\n"
                 "  --core N           the core to pin the run to (the last one); -1 pins nothing\n"
                 "  --kernels LIST     Velmora's kernel paths, comma-separated: portable,avx2,avx512\n"
                 "                     (every path this processor has)\n"
                 "  --velmora PATH     the Velmora binary (%s)\n"
                 "  --amsynth PATH     amsynth's VST binary (%s)\n"
                 "  --zyn PATH         ZynAddSubFX's VST binary (%s)\n"
                 "  --best             the fastest run of every case instead of the median\n"
                 "  --no-peers         Velmora alone\n"
                 "  --cases LIST       only the cases whose ids start with one of these, comma-separated\n"
                 "                     (full/9,default/9/b64)\n"
                 "  --verbose          let the plug-ins' own output through\n",
                 VELMORA_BUILT_PLUGIN, kAmsynthPath, kZynPath);
}

// Drops empty items, so "avx2,,portable," gives two names. An argument of nothing but commas gives
// an empty list, which playersOf and chosen read as no restriction.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// Returns false after printing to stderr, and main then exits with 2. --help is the exception: it
// prints to stdout and leaves the process from here with 0.
bool parseOptions(int argc, char** argv, Options& o) {
    // The values start at 1000 to stay clear of character codes: getopt_long reports an unknown
    // option or a missing argument as '?', which has to fall through to the default branch.
    enum { kSeconds = 1000, kRepetitions, kCore, kKernels, kVelmora, kAmsynth, kZyn, kNoPeers, kBest, kVerbose, kCases, kChild,
           kPlugin, kResultFd, kHelp };
    static const option kLong[] = {
        {"seconds", required_argument, nullptr, kSeconds},
        {"repetitions", required_argument, nullptr, kRepetitions},
        {"core", required_argument, nullptr, kCore},
        {"kernels", required_argument, nullptr, kKernels},
        {"velmora", required_argument, nullptr, kVelmora},
        {"amsynth", required_argument, nullptr, kAmsynth},
        {"zyn", required_argument, nullptr, kZyn},
        {"no-peers", no_argument, nullptr, kNoPeers},
        {"best", no_argument, nullptr, kBest},
        {"verbose", no_argument, nullptr, kVerbose},
        {"cases", required_argument, nullptr, kCases},
        {"child", required_argument, nullptr, kChild},
        {"plugin", required_argument, nullptr, kPlugin},
        {"result-fd", required_argument, nullptr, kResultFd},
        {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0},
    };
    // The short-option string is empty, so single-letter options are refused and the long table is
    // the whole interface. A new option needs an enumerator, a table row, a case here and a line
    // in usage.
    for (int c; (c = getopt_long(argc, argv, "", kLong, nullptr)) != -1;) {
        switch (c) {
            case kSeconds: o.seconds = std::atof(optarg); break;
            case kRepetitions: o.repetitions = std::atoi(optarg); break;
            case kCore: o.core = std::atoi(optarg); break;
            case kKernels: o.kernels = splitList(optarg); break;
            case kVelmora: o.velmora = optarg; break;
            case kAmsynth: o.amsynth = optarg; break;
            case kZyn: o.zyn = optarg; break;
            case kNoPeers: o.peers = false; break;
            case kVerbose: o.verbose = true; break;
            case kCases: o.cases = splitList(optarg); break;
            case kBest: o.statistic = Statistic::Best; break;
            case kChild: o.childCase = optarg; break;
            case kPlugin: o.childPlugin = optarg; break;
            case kResultFd: o.resultFd = std::atoi(optarg); break;
            case kHelp: usage(stdout); std::exit(0);
            default: usage(stderr); return false;
        }
    }
    // A misspelt kernel name stops the run here, before any child is started with it.
    const std::vector<std::string> known = {"portable", "avx2", "avx512"};
    for (const std::string& k : o.kernels)
        if (std::find(known.begin(), known.end(), k) == known.end()) {
            std::fprintf(stderr, "no kernel path %s (portable, avx2, avx512)\n", k.c_str());
            return false;
        }
    // An optind short of argc means words were left over that belong to no option. atof and atoi
    // turn text that is no number into 0, so "--seconds abc" and "--repetitions x" are refused by
    // the same test.
    if (optind < argc || o.seconds <= 0 || o.repetitions < 1) {
        usage(stderr);
        return false;
    }
    return true;
}

// The child: one case of one binary, its result written to the pipe.
int runChild(const Options& o) {
    // An id that is not in the table becomes an error result, so the parent receives a readable
    // reason through the pipe like any other failure.
    const SideCase* c = findSideCase(o.childCase);
    CaseResult result;
    if (c == nullptr)
        result.error = "no case " + o.childCase;
    else
        result = measureCase(*c, o.childPlugin, o.seconds);
    const std::string line = resultLine(result);
    // A partial write counts as a failure, because the parent needs the whole line to parse it. A
    // measurement that failed still exits with 0, since the line itself carries the error.
    if (write(o.resultFd, line.data(), line.size()) != ssize_t(line.size())) return 1;
    return 0;
}

// The order matters to the report, which compares the kernel paths against the first Velmora
// player whose binary exists. With this list that is "portable".
std::vector<std::string> kernelsOfThisProcessor() {
    std::vector<std::string> kernels = {"portable"};
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) kernels.push_back("avx2");
    if (__builtin_cpu_supports("avx512f")) kernels.push_back("avx512");
    return kernels;
}

// Pins this process, and so every child, to one core. Returns the core, or -1.
int pin(int requested) {
    if (requested == -1) return -1;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Starts from the cores this process is already allowed, so a run under a narrower affinity
    // mask picks its default core from inside that mask.
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    int core = requested;
    // The loop keeps overwriting the choice, so the highest allowed core wins: with cores 0, 1 and
    // 5 allowed it ends on 5.
    if (core < 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &allowed)) core = i;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    // Failing to pin does not stop the run. The returned -1 goes into the settings, and the report
    // then says "not pinned".
    if (core < 0 || sched_setaffinity(0, sizeof one, &one) != 0) {
        std::fprintf(stderr, "cannot pin to core %d; running unpinned\n", core);
        return -1;
    }
    return core;
}

// Lists Velmora once per kernel path, then the peers unless they were turned off. A binary that is
// not on disk keeps its place with `missing` filled in, so the main loop skips it while the report
// can still name it and say why it has no figures.
std::vector<Player> playersOf(const Options& o) {
    std::vector<Player> players;
    const std::vector<std::string> kernels = o.kernels.empty() ? kernelsOfThisProcessor() : o.kernels;
    for (const std::string& k : kernels) {
        // The kernel name is part of the label because results are keyed by label and case id;
        // with equal labels the kernel paths would pour their runs into one entry.
        Player p{"Velmora [" + k + "]", o.velmora, Subject::Velmora, k, ""};
        if (!std::filesystem::exists(o.velmora)) p.missing = "there is no " + o.velmora;
        players.push_back(p);
    }
    if (!o.peers) return players;
    // The report picks its speed goal by comparing the label with "amsynth" and gives other peers
    // the ZynAddSubFX goal, so a renamed or added peer needs a change there too.
    const std::pair<const char*, std::string> peers[] = {{"amsynth", o.amsynth}, {"ZynAddSubFX", o.zyn}};
    for (const auto& [label, path] : peers) {
        Player p{label, path, Subject::Peer, "", ""};
        if (!std::filesystem::exists(path))
            p.missing = path + " is not installed (scripts/deps.sh bench installs it)";
        players.push_back(p);
    }
    return players;
}

// Matches at the start of the id alone: "full/9" takes full/9, full/9/b16 and full/9/staggered,
// but not default/9. A case is taken as soon as one prefix fits.
bool chosen(const Options& o, const SideCase& c) {
    if (o.cases.empty()) return true;
    for (const std::string& prefix : o.cases)
        if (c.id.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

// Exit codes of the parent: 2 for bad options, 1 when a case failed or Velmora's binary is
// missing, 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, o)) return 2;
    // Must come before the pinning and the loop below: a child inherits its core from the parent,
    // and going further would make it start children of its own.
    if (o.resultFd >= 0) return runChild(o);

    // Pinning has to precede the first runSelf, since a process passes on the affinity it has at
    // the moment it starts another.
    RunSettings settings{o.seconds, o.repetitions, pin(o.core), o.statistic};
    const std::vector<Player> players = playersOf(o);
    for (const Player& p : players)
        if (!p.missing.empty()) std::fprintf(stderr, "%s: %s; going on without it\n", p.label.c_str(), p.missing.c_str());

    char secondsText[32];
    // Nine significant digits, which the child reads back with atof, so a value such as 2.5
    // arrives unchanged.
    std::snprintf(secondsText, sizeof secondsText, "%.9g", o.seconds);
    Results results;
    // Repetitions outermost, so that a slow spell of the machine falls on every player alike.
    for (int rep = 0; rep < o.repetitions; ++rep) {
        std::fprintf(stderr, "run %d of %d\n", rep + 1, o.repetitions);
        for (const Player& p : players) {
            if (!p.missing.empty()) continue;
            for (const SideCase& c : sideCases()) {
                if (c.subject != p.subject || !chosen(o, c)) continue;
                const std::vector<std::string> args = {"--child", c.id, "--plugin", p.path, "--seconds", secondsText};
                const bool velmora = p.subject == Subject::Velmora;
                const ChildResult child = runSelf(args, kKernelVariable,
                                                  velmora ? std::optional<std::string>(p.kernel) : std::nullopt,
                                                  !o.verbose);
                // The first repetition creates the entry and later ones add to it, so five
                // repetitions leave up to five runs under one key.
                Measurements& m = results[{p.label, c.id}];
                CaseResult r = parseResult(child.output);
                // The output is parsed even when the child failed, so both reasons are kept: a
                // child that died without writing gives its status followed by ": no result". The
                // status alone is enough to discard figures that did arrive.
                if (!child.ran) r.error = child.status + (r.error.empty() ? "" : ": " + r.error);
                // Runs that succeeded stay in place when another repetition fails, and the latest
                // error replaces an earlier one. A single failed repetition therefore still makes
                // the exit code 1, although the report can show figures for the case.
                if (!r.error.empty())
                    m.error = r.error;
                else {
                    m.runs.push_back(r.timing);
                    // Filled just for the plays timed block by block, because the report takes an
                    // empty blockRuns to mean that a case has no per-block figures.
                    if (timesEveryBlock(c.play)) m.blockRuns.push_back(r.blocks);
                }
            }
        }
    }
    // Printed before the exit code is decided, so a run with failed cases still shows what was
    // measured.
    printReport(stdout, settings, players, results);
    // A case that could not be measured fails the run, and so does a missing Velmora; a missing
    // peer does not.
    for (const auto& [key, m] : results)
        if (!m.error.empty()) return 1;
    for (const Player& p : players)
        if (p.subject == Subject::Velmora && !p.missing.empty()) return 1;
    return 0;
}

}  // namespace velmora::bench

int main(int argc, char** argv) { return velmora::bench::main(argc, argv); }
