// The Turtle files of Velmora.lv2, written from the parameter catalogue and the program bank:
// manifest.ttl (the plug-in, its UI and the presets), Velmora.ttl (ports, features, the UI's
// needs), presets.ttl (the 33 programs) and library.ttl (the sound library, in banks by category).
#pragma once

#include <string>

namespace velmora::lv2 {

std::string manifestTurtle();
std::string pluginTurtle();
std::string presetsTurtle();
std::string libraryTurtle();

}  // namespace velmora::lv2
