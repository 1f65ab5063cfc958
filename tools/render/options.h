// The command line of velmora-render.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::render {

// A command line that cannot be followed; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One --set: `target` is a parameter's index or name as given; `index` is filled in once the
// plug-in is loaded and the name is known.
struct ParamSetting {
    std::string target;
    double value = 0.0;
    int index = -1;
};

struct Options {
    std::string midiPath;
    std::string outputPath;             // empty: the MIDI file's name with ".wav"
    std::optional<std::string> format;  // a format name (see audio_format.h); empty: from the name
    std::string pluginPath;             // empty: the default plug-in
    std::optional<std::string> bankPath;    // --bank: a .fxb loaded into the programs first
    std::optional<std::string> program; // a number from 1, or a program name
    std::optional<std::string> presetPath;  // --preset: a .fxp loaded into the program chosen
    std::vector<ParamSetting> settings; // in command-line order
    int sampleRate = 44100;
    int blockSize = 512;
    double maxTailSeconds = 10.0;
    std::optional<double> normaliseDbfs;
    std::string editorPng;              // write a picture of the plug-in's editor there instead
    int editorZoomPercent = 100;        // the picture's zoom: 100, 150 or 200
    bool force = false;                 // render even when the files may not fit their folders
    std::string controllersPath;        // a controller map (the user file's format)
    std::string scalePath;              // a Scala scale (.scl)
    std::string keymapPath;             // a Scala keyboard mapping (.kbm)
    bool holdPedal = false;             // controller 64 holds notes

    bool help = false;
    bool version = false;
    bool listPrograms = false;
    bool listParams = false;
    bool listAll = false;  // --all: --list-params shows keys, windows and hidden values too
};

constexpr double kDefaultNormaliseDbfs = -1.0;

// Throws UsageError. Needs a MIDI file unless --help, --version, --editor-png or a --list option
// is given.
Options parseOptions(int argc, char** argv);

// The --help text; `defaultPlugin` is shown as the default of --plugin.
std::string usageText(const std::string& defaultPlugin);

// Where the output goes when -o is not given: the MIDI file's path with its extension
// replaced by ".wav".
std::string defaultOutputPath(const std::string& midiPath);

}  // namespace velmora::render
