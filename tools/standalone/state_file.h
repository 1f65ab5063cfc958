// The standalone program's memory between runs: the bank chunk the plug-in gives a host (all
// 33 programs' values and names, each row's sample path among them, and the current program)
// in one file, $XDG_CONFIG_HOME/velmora/standalone.state (default ~/.config/velmora/).
#pragma once

#include <cstddef>
#include <string>

namespace velmora {
class SynthEffect;
}

namespace velmora::standalone {

// The state file's path for these variables' values (null when unset); empty when neither
// names an absolute folder.
std::string stateFilePath(const char* xdgConfigHome, const char* home);

enum class StateLoad {
    Restored,  // the file's bank now plays
    Fresh,     // no file: the factory bank with the library's selection
    SetAside,  // a damaged or foreign file, renamed to setAsidePath; the fresh bank plays
    Unreadable // a file that could not be read or set aside; the fresh bank plays
};

struct StateResult {
    StateLoad load = StateLoad::Fresh;
    std::string setAsidePath;
    std::string error;  // what went wrong, for the user
};

// Restores the bank from path, or gives the effect a new bank (factory programs and the sound
// library's selection) when there is no usable file.
StateResult loadState(SynthEffect& effect, const std::string& path);

// Writes the effect's bank to path through a temporary file in the same folder and a rename,
// so the file is whole at every moment. False with the reason in error.
bool saveState(SynthEffect& effect, const std::string& path, std::string& error);

// A new bank: the factory programs, programs 5 to 33 from the sound library, program 1 playing.
void loadFreshBank(SynthEffect& effect);

}  // namespace velmora::standalone
