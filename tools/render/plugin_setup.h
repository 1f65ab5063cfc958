// Choosing the plug-in's program and setting its parameters from the command line.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"
#include "tools/render/options.h"

namespace velmora::render {

// The plug-in's program names, in order.
std::vector<std::string> programNames(vsthost::Plugin& plugin);

// The program that `choice` names: a number from 1 to the program count, else a name (exact,
// or failing that ignoring case). Returns it counted from 0; throws std::runtime_error with
// the names on offer when there is none.
int findProgram(vsthost::Plugin& plugin, const std::string& choice);

// Throws std::runtime_error for an index the plug-in does not have.
void checkSettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings);
void applySettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings);

}  // namespace velmora::render
