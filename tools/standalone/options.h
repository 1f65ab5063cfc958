// The standalone program's command line.
#pragma once

#include <string>

namespace velmora::standalone {

enum class Backend { Any, Jack, Alsa };

struct Options {
    bool help = false;
    bool version = false;
    Backend backend = Backend::Any;  // JACK when a server runs, else ALSA
    std::string clientName = "Velmora";
    bool connect = true;
    std::string program;  // a number 1..33 or a name; empty: the program saved last
    bool gui = true;
    std::string device = "default";  // ALSA's PCM device
    unsigned rate = 0;    // ALSA; 0: the device's
    unsigned period = 0;  // ALSA; 0: the device's
};

// The options of argv; false with the one-line reason in error.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

std::string usageText();

}  // namespace velmora::standalone
