/*
 * Turns the command line into an Options value and holds the help text that describes it.
 * parseOptions lets getopt_long split the arguments, passes numbers and settings through the small
 * parsers above it, and checks the operands once the loop is done. Problems are thrown as
 * UsageError, so the caller does the printing and picks the exit status. Checks here concern only
 * the text of the arguments: whether a program, parameter or format name exists is left to later
 * steps.
 */
#include "tools/render/options.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace velmora::render {

namespace {

// Codes for options without a short letter. They start at 1000, above any character value, so they
// cannot collide with the letters that share the switch in parseOptions.
enum LongOnly {
    kListPrograms = 1000, kListParams, kListAll, kVersion, kEditorPng, kZoom, kForce, kPreset, kBank,
    kControllers, kScale, kKeymap, kHoldPedal
};

// Long options with a short twin return its letter, so both reach the same case; the two spellings
// of normalise share one as well. The argument kind given here must match the colons in the short
// option string, and the entry of zeros must stay last because getopt_long stops there.
const option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, 'f'},
    {"plugin", required_argument, nullptr, 'P'},
    {"program", required_argument, nullptr, 'p'},
    {"preset", required_argument, nullptr, kPreset},
    {"bank", required_argument, nullptr, kBank},
    {"set", required_argument, nullptr, 's'},
    {"rate", required_argument, nullptr, 'r'},
    {"block", required_argument, nullptr, 'b'},
    {"tail", required_argument, nullptr, 't'},
    {"normalise", optional_argument, nullptr, 'n'},
    {"normalize", optional_argument, nullptr, 'n'},
    {"force", no_argument, nullptr, kForce},
    {"controllers", required_argument, nullptr, kControllers},
    {"scale", required_argument, nullptr, kScale},
    {"keymap", required_argument, nullptr, kKeymap},
    {"hold-pedal", no_argument, nullptr, kHoldPedal},
    {"list-programs", no_argument, nullptr, kListPrograms},
    {"list-params", no_argument, nullptr, kListParams},
    {"all", no_argument, nullptr, kListAll},
    {"editor-png", required_argument, nullptr, kEditorPng},
    {"zoom", required_argument, nullptr, kZoom},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Succeeds only when the entire text is one number. std::from_chars stops at the first character
// it cannot use, so "12x" leaves ptr before the end and fails; leading spaces and a leading plus
// sign fail too. The locale plays no part, so the decimal separator is a point everywhere.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

// Both limits are allowed values. A number too large for int makes from_chars report an error, so
// it gets the same message as one outside the range, and "44100.5" fails because the fraction is
// left over.
int parseInt(const std::string& text, const char* option, int lowest, int highest) {
    int value = 0;
    if (!parseWhole(text, value) || value < lowest || value > highest)
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(lowest) +
                         " to " + std::to_string(highest) + ", not \"" + text + "\"");
    return value;
}

double parseNumber(const std::string& text, const char* option) {
    double value = 0;
    // from_chars also reads "inf" and "nan". Refusing them here matters to the callers' range
    // checks, since a NaN compares false with both limits and would pass.
    if (!parseWhole(text, value) || !std::isfinite(value))
        throw UsageError(std::string(option) + " takes a number, not \"" + text + "\"");
    return value;
}

// Removes spaces at both ends and keeps those inside; tabs are not touched. For " a b " first is 1
// and the last non-space is at 3, so substr(1, 3) gives "a b". Text of spaces alone becomes empty,
// which parseSetting relies on to refuse a blank name.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// PARAMETER=VALUE, split at the last "=" so that a name may hold one. Whether the parameter
// exists and takes the value is known only once the plug-in is loaded.
ParamSetting parseSetting(const std::string& text) {
    // With "a=b=0.5" the split falls at index 3: the target is "a=b" and the value 0.5.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string::npos || trimmed(text.substr(0, equals)).empty())
        throw UsageError("--set takes PARAMETER=VALUE, a parameter's name or index (for example --set \"row 1 "
                         "filter frequency=0.8\" or --set 680=0.8), not \"" + text + "\"");
    ParamSetting setting;
    setting.target = trimmed(text.substr(0, equals));
    // An empty value, as in "glide=", fails in parseNumber. Only finiteness is checked here, not
    // the 0 to 1 range that the help text gives.
    setting.value = parseNumber(trimmed(text.substr(equals + 1)), "--set");
    return setting;
}

}  // namespace

// Works through getopt's global state (optind, optarg, optopt), so two threads must not parse at
// the same time. When an option is repeated the last value stands, except for --set, whose
// settings are collected in the order given.
Options parseOptions(int argc, char** argv) {
    Options options;
    optind = 0;  // start afresh (GNU getopt), so the parser can run more than once
    opterr = 0;  // errors are reported by the caller, from the UsageError
    int c;
    // The leading colon makes getopt return ':' for a missing value, apart from the '?' of an
    // unknown option. The double colon after n makes its value optional, and such a value must be
    // attached: in "-n song.mid" the file name stays an operand.
    while ((c = getopt_long(argc, argv, ":o:f:P:p:s:r:b:t:n::h", kLongOptions, nullptr)) != -1) {
        // optarg is null for an option without a value, and a std::string must not be built from
        // null.
        const std::string arg = optarg ? optarg : "";
        switch (c) {
            case 'o': options.outputPath = arg; break;
            // Kept as text: the name is matched against the known formats only when the output
            // format is chosen.
            case 'f': options.format = arg; break;
            case 'P': options.pluginPath = arg; break;
            // A number or a name, told apart only when the plug-in's programs can be searched.
            case 'p': options.program = arg; break;
            case 's': options.settings.push_back(parseSetting(arg)); break;
            case 'r': options.sampleRate = parseInt(arg, "--rate", 8000, 384000); break;
            case 'b': options.blockSize = parseInt(arg, "--block", 1, 8192); break;
            case 't': {
                options.maxTailSeconds = parseNumber(arg, "--tail");
                // Zero is allowed and, as the help says, stops the render at the song's end.
                if (options.maxTailSeconds < 0 || options.maxTailSeconds > 3600)
                    throw UsageError("--tail takes seconds from 0 to 3600, not \"" + arg + "\"");
                break;
            }
            case 'n': {
                // -n=-3 as well as -n-3 and --normalise=-3.
                const std::string level = arg.rfind('=', 0) == 0 ? arg.substr(1) : arg;
                // The test is on optarg, not on the text: a bare -n takes the default, while
                // "--normalise=" has an empty value and is refused as not a number. For "-n=-3"
                // optarg is "=-3", and the line above drops the equals sign to leave "-3".
                options.normaliseDbfs = optarg ? parseNumber(level, "--normalise") : kDefaultNormaliseDbfs;
                if (*options.normaliseDbfs > 0 || *options.normaliseDbfs < -60)
                    throw UsageError("--normalise takes a peak level from -60 to 0 dBFS, not \"" + arg + "\"");
                break;
            }
            case kPreset:
                // "--preset=" passes getopt with an empty value. Refusing it here, as for the
                // other file options below, keeps it from being stored as a path.
                if (arg.empty()) throw UsageError("--preset needs a file name");
                options.presetPath = arg;
                break;
            case kBank:
                if (arg.empty()) throw UsageError("--bank needs a file name");
                options.bankPath = arg;
                break;
            case kForce: options.force = true; break;
            case kControllers:
                if (arg.empty()) throw UsageError("--controllers needs a file name");
                options.controllersPath = arg;
                break;
            case kScale:
                if (arg.empty()) throw UsageError("--scale needs a file name");
                options.scalePath = arg;
                break;
            case kKeymap:
                if (arg.empty()) throw UsageError("--keymap needs a file name");
                options.keymapPath = arg;
                break;
            case kHoldPedal: options.holdPedal = true; break;
            case kListPrograms: options.listPrograms = true; break;
            case kListParams: options.listParams = true; break;
            case kListAll: options.listAll = true; break;
            case kEditorPng:
                if (arg.empty()) throw UsageError("--editor-png needs a file name");
                options.editorPng = arg;
                break;
            case kZoom:
                // Compared as text, not as a number, so "1.50" and "150" are refused although they
                // look equivalent.
                if (arg == "1" || arg == "100%") options.editorZoomPercent = 100;
                else if (arg == "1.5" || arg == "150%") options.editorZoomPercent = 150;
                else if (arg == "2" || arg == "200%") options.editorZoomPercent = 200;
                else throw UsageError("--zoom takes 1, 1.5 or 2, not \"" + arg + "\"");
                break;
            case 'h': options.help = true; break;
            case kVersion: options.version = true; break;
            case ':': {
                const std::string name = optopt ? std::string("-") + char(optopt) : std::string(argv[optind - 1]);
                throw UsageError(name + " needs a value");
            }
            default: {
                const std::string name = optopt ? std::string("-") + char(optopt) : std::string(argv[optind - 1]);
                throw UsageError("unknown option " + name);
            }
        }
    }
    // Leaves before the operand checks, so help and version need no song. A bad option anywhere on
    // the line still throws first, because the loop has to finish before this is reached.
    if (options.help || options.version) return options;

    // GNU getopt_long moves the operands behind the options, so they start at optind wherever they
    // were typed. With argc 5 and optind 3 there are two, and the message quotes the second,
    // argv[4].
    const int operands = argc - optind;
    if (operands > 1) throw UsageError("one MIDI file at a time, not " + std::to_string(operands) + " (\"" + argv[optind + 1] + "\")");
    if (operands == 1) options.midiPath = argv[optind];
    // Listing and the editor picture work on the plug-in alone, so only a render needs a song.
    // --all does not count as a listing by itself.
    if (options.midiPath.empty() && !options.listPrograms && !options.listParams && options.editorPng.empty())
        throw UsageError("no MIDI file given");
    return options;
}

std::string defaultOutputPath(const std::string& midiPath) {
    // Only the last extension changes and the folder stays: "songs/a.b.mid" gives "songs/a.b.wav".
    // A name without an extension gets .wav appended.
    return std::filesystem::path(midiPath).replace_extension(".wav").string();
}

// The caller passes the default plug-in path because it is worked out at run time. The other
// defaults, ranges and names are written out by hand, so a change to the option table, to a limit
// in parseOptions or to the format names must be repeated here. Wrapped lines keep to the column
// where the descriptions start.
std::string usageText(const std::string& defaultPlugin) {
    return "Usage: velmora-render [OPTION]... SONG.mid\n"
           "Plays a Standard MIDI File through a VST 2.x instrument (Velmora by default) and\n"
           "writes what it plays to an audio file.\n"
           "\n"
           "  -o, --output=FILE       the audio file to write (default: SONG.wav); it appears only\n"
           "                          when the render succeeds\n"
           "  -f, --format=FORMAT     wav16, wav24, wav32f (32-bit float), flac16 or flac24;\n"
           "                          default from the output's name: .wav is wav24, .flac flac24\n"
           "  -P, --plugin=PATH       the plug-in to play (default: " + defaultPlugin + ")\n"
           "  -p, --program=PROGRAM   the program to play, by number (1 is the first) or by name;\n"
           "                          it holds for the whole song, and the song's own program\n"
           "                          changes are ignored\n"
           "      --bank=FILE.fxb     load a bank of Velmora's programs first (into programs 1\n"
           "                          and up); --program then picks one of them\n"
           "      --preset=FILE.fxp   load a Velmora program into the program chosen (program 1,\n"
           "                          or the one of --program), before --set\n"
           "  -s, --set=PARAM=VALUE   set a parameter, by its name as --list-params shows it or by\n"
           "                          its index (from 0), once the program is chosen and again\n"
           "                          after every program change; repeatable. VALUE runs from 0\n"
           "                          to 1; a menu takes the number of its entry (from 0)\n"
           "  -r, --rate=HZ           sample rate (default 44100)\n"
           "  -b, --block=FRAMES      frames per processing block (default 512)\n"
           "  -t, --tail=SECONDS      after the song's end, render on until the sound has died away,\n"
           "                          for at most SECONDS (default 10; 0 stops at the end)\n"
           "  -n, --normalise[=DBFS]  scale the whole render so that its peak is at DBFS\n"
           "                          (default -1); without it the level is left as played\n"
           "      --scale=FILE.scl    play in the tuning of a Scala scale file\n"
           "      --keymap=FILE.kbm   map the scale onto the keys by a Scala keyboard mapping (its\n"
           "                          reference key and frequency); without --scale, on twelve\n"
           "                          equal steps\n"
           "      --hold-pedal        controller 64 holds notes, as a sustain pedal, instead of\n"
           "                          driving its parameters\n"
           "      --controllers=FILE  which MIDI controller drives which parameter: a map in the\n"
           "                          format of Velmora's own controllers file (without it, the\n"
           "                          factory map, whatever the user keeps)\n"
           "      --force             render even when the output (and the scratch file of\n"
           "                          --normalise) may not fit in the free space of its folder\n"
           "      --list-programs     print the plug-in's programs (after --bank) and exit\n"
           "      --list-params       print the plug-in's parameters (index, name, value as the\n"
           "                          plug-in shows it, unit) and exit\n"
           "      --all               with --list-params: Velmora's keyboard keys, module windows\n"
           "                          and hidden values too\n"
           "      --editor-png=FILE   write a PNG picture of the plug-in's editor (after --program\n"
           "                          and --set) and exit; no song needed (Velmora only)\n"
           "      --zoom=FACTOR       with --editor-png: draw the editor at 1 (the default), 1.5\n"
           "                          or 2 times its size\n"
           "  -h, --help              print this help and exit\n"
           "      --version           print the version and exit\n"
           "\n"
           "Velmora's parameters are named by where they live: \"row 2 filter frequency\",\n"
           "\"row 1 mod 3 amount\", \"row 3 envelope attack time\", and the instrument-wide ones\n"
           "by their own names (\"glide\", \"volume\"). Names ignore case; other plug-ins' parameters\n"
           "go by the plug-in's own names.\n"
           "\n"
           "Without --program the song's Program Change messages select the plug-in's programs\n"
           "(Program Change 0 is program 1), starting from the program the plug-in opens with.\n"
           "Notes still held at the song's end are released there.\n"
           "\n"
           "Outputs: a new or regular file is written beside its name and renamed into place; a\n"
           "WAV too big for the WAV format (4 GiB) becomes an RF64 file. A character device\n"
           "(/dev/null) or a FIFO is written in place as the render goes (a WAV there has its\n"
           "sizes marked unknown, a FLAC no length); a FIFO needs its reader already waiting.\n"
           "A device or a FIFO takes the format of --format, or a 24-bit WAV.\n"
           "With --normalise the render is held in a scratch file (in the output's folder, or in\n"
           "TMPDIR for a device or a FIFO) and written once it is complete. A directory, a block\n"
           "device or a socket is refused, and so is an output that is the song or the plug-in\n"
           "itself (under any name or hard link). Before rendering, the output's largest size\n"
           "(every frame up to the longest tail) and that of the scratch file are checked\n"
           "against the free space of their folders; a render that may not fit is refused\n"
           "unless --force is given.\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when the render failed, 2 for a command\n"
           "line that cannot be followed (a refused output, one that may not fit, among them).\n";
}

}  // namespace velmora::render
