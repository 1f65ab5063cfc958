/*
 * Turns the program's arguments into an Options through one getopt_long loop. Single-option
 * faults, such as a number out of range, are refused inside the loop; rules that need the whole
 * line are checked after it, so the order of the options does not matter there. The first failure
 * ends the parse with one line in error, and options may by then be partly filled, so a caller
 * must not use them after false. The scan keeps its place in getopt's global variables, so two
 * parses must not run at once.
 */
#include "tools/standalone/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>

namespace velmora::standalone {
namespace {

// Starts at 256, above any character code, so that a long-only option can never be taken for 'h',
// 'p', or the ':' and '?' that getopt_long returns for errors.
enum : int { kJack = 256, kAlsa, kClientName, kNoConnect, kNoGui, kRate, kPeriod, kDevice, kVersion };

// The null third field makes getopt_long return the fourth, which is the case label in
// parseOptions; help and program share theirs with -h and -p. The row of zeros ends the table and
// must stay last.
const option kLong[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"jack", no_argument, nullptr, kJack},
    {"alsa", no_argument, nullptr, kAlsa},
    {"client-name", required_argument, nullptr, kClientName},
    {"no-connect", no_argument, nullptr, kNoConnect},
    {"program", required_argument, nullptr, 'p'},
    {"no-gui", no_argument, nullptr, kNoGui},
    {"device", required_argument, nullptr, kDevice},
    {"rate", required_argument, nullptr, kRate},
    {"period", required_argument, nullptr, kPeriod},
    {nullptr, 0, nullptr, 0},
};

// A whole number lowest..highest, else the reason.
bool wholeNumber(const char* option, const char* text, unsigned lowest, unsigned highest, unsigned& out,
                 std::string& error) {
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    const unsigned long n = std::strtoul(text, &end, 10);
    // The first character must be a digit because strtoul itself skips spaces and accepts a sign,
    // turning "-1" into a huge value. The test of end refuses trailing text: "48k" stops at the k.
    // An empty text fails at the first test, its terminator being below '0'.
    if (*text < '0' || *text > '9' || *end != '\0' || errno != 0 || n < lowest || n > highest) {
        error = std::string(option) + " takes a whole number from " + std::to_string(lowest) + " to " +
                std::to_string(highest) + ", not \"" + text + "\"";
        return false;
    }
    // Cannot lose bits, since n is at most highest, itself an unsigned. On failure out keeps its
    // old value.
    out = unsigned(n);
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    // Begins after the program's name in argv[0].
    optind = 1;
    opterr = 0;  // reported by the caller in one line
    bool rateGiven = false, periodGiven = false;
    for (;;) {
        // Kept from before the call, since getopt_long moves optind on past what it has read and
        // the messages below quote the word.
        const int previous = optind;
        // The leading colon in the short options makes a missing value come back as ':' instead of
        // '?', which gives it a message of its own. The colon after p says that -p takes a value.
        const int c = getopt_long(argc, argv, ":hp:", kLong, nullptr);
        if (c == -1) break;
        const std::string name = previous < argc ? argv[previous] : "";
        switch (c) {
            case 'h': options.help = true; break;
            case kVersion: options.version = true; break;
            case kJack:
            case kAlsa: {
                const Backend wanted = c == kJack ? Backend::Jack : Backend::Alsa;
                // Repeating the same choice is allowed; only a change from one backend to the
                // other is refused.
                if (options.backend != Backend::Any && options.backend != wanted) {
                    error = "--jack and --alsa exclude each other";
                    return false;
                }
                options.backend = wanted;
                break;
            }
            case kClientName:
                options.clientName = optarg;
                // An empty value gets this far because "--client-name=" does count as having an
                // argument; the same holds for --program and --device below.
                if (options.clientName.empty() || options.clientName.size() > 60) {
                    error = "--client-name takes a name of 1 to 60 characters";
                    return false;
                }
                break;
            case kNoConnect: options.connect = false; break;
            case 'p':
                options.program = optarg;
                if (options.program.empty()) {
                    error = "--program needs a program's number (1 to 33) or name";
                    return false;
                }
                break;
            case kNoGui: options.gui = false; break;
            case kDevice:
                options.device = optarg;
                if (options.device.empty()) {
                    error = "--device needs an ALSA device name";
                    return false;
                }
                break;
            case kRate:
                // The range is checked here, but whether the option suits the backend must wait
                // until the loop is done, hence rateGiven.
                if (!wholeNumber("--rate", optarg, 8000, 384000, options.rate, error)) return false;
                rateGiven = true;
                break;
            case kPeriod:
                if (!wholeNumber("--period", optarg, 16, 4096, options.period, error)) return false;
                periodGiven = true;
                break;
            // Without an '=' find returns npos and substr keeps the whole word, so a final
            // "--rate" gives "--rate needs a value".
            case ':': error = name.substr(0, name.find('=')) + " needs a value"; return false;
            // Also reached for an ambiguous abbreviation: "--p" could be --program or --period,
            // and getopt_long answers '?'.
            default: error = "unknown option " + name; return false;
        }
    }
    // getopt_long moves operands behind the options, so in "velmora song --jack" the --jack still
    // counts and argv[optind] is then "song".
    if (optind < argc) {
        error = std::string("no operands are taken, not \"") + argv[optind] + "\"";
        return false;
    }
    // Tested after the loop so that "--rate=48000 --jack" is refused just like "--jack
    // --rate=48000". With no backend named the values are accepted, as ALSA may still be the one
    // used.
    if ((rateGiven || periodGiven) && options.backend == Backend::Jack) {
        error = std::string(rateGiven ? "--rate" : "--period") + " is for ALSA; JACK plays at its server's rate and period";
        return false;
    }
    return true;
}

// The defaults and the program count are written out by hand here, so a change to the initial
// values in Options needs the same change in this text.
std::string usageText() {
    return "Usage: velmora [OPTION]...\n"
           "Plays Velmora on its own: the editor in a window, audio and MIDI through JACK, or\n"
           "through ALSA when no JACK server runs.\n"
           "\n"
           "      --jack              use JACK only (fail when no server runs)\n"
           "      --alsa              use ALSA only: the PCM device for audio and a sequencer\n"
           "                          port \"Velmora\" for MIDI\n"
           "      --client-name=NAME  the JACK client's and the ALSA sequencer port's name\n"
           "                          (default Velmora)\n"
           "      --no-connect        connect no ports at start (JACK: system playback and\n"
           "                          physical MIDI sources; ALSA: hardware MIDI sources)\n"
           "  -p, --program=PROGRAM   start with this program, by number (1 is the first) or\n"
           "                          by name; default: the program played last\n"
           "      --no-gui            no window: audio and MIDI only, until Ctrl-C or SIGTERM\n"
           "      --device=PCM        ALSA's playback device (default \"default\")\n"
           "      --rate=HZ           ALSA's sample rate (default 48000 or the nearest)\n"
           "      --period=FRAMES     ALSA's period (default 256 or the nearest)\n"
           "  -h, --help              print this help and exit\n"
           "      --version           print the version and exit\n"
           "\n"
           "The computer keyboard plays while the window has the focus: A W S E D F T G Y H U\n"
           "J K O L P ; ' from C, Z an octave down, X an octave up.\n"
           "On quit (the window's close button, Ctrl-C, SIGTERM) the 33 programs, their names\n"
           "and samples and the current program are saved in $XDG_CONFIG_HOME/velmora/\n"
           "standalone.state (default ~/.config/velmora/) and restored at the next start.\n";
}

}  // namespace velmora::standalone
