// The Turtle files of Velmora.lv2, written from the parameter catalogue and the program bank:
// manifest.ttl (the plug-in, its UI and the presets), Velmora.ttl (ports, features, the UI's
// needs) and presets.ttl (the 33 programs).
#pragma once

#include <string>

namespace velmora::lv2 {

std::string manifestTurtle();
std::string pluginTurtle();
std::string presetsTurtle();

}  // namespace velmora::lv2
