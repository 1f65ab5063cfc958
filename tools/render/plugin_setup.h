// Choosing the plug-in's program and setting its parameters from the command line.
#pragma once

#include <string>
#include <vector>

#include "host/plugin.h"
#include "tools/render/options.h"
#include "tools/render/param_table.h"

namespace velmora::render {

// The plug-in's program names, in order.
std::vector<std::string> programNames(vsthost::Plugin& plugin);

// The program that `choice` names: a number from 1 to the program count, else a name (exact,
// or failing that ignoring case). Returns it counted from 0; throws UsageError with the names
// on offer when there is none.
int findProgram(vsthost::Plugin& plugin, const std::string& choice);

// The settings with their parameters' indices filled in. Throws UsageError for a parameter
// the plug-in does not have, or a value it does not take: outside 0 to 1, past a menu's last
// entry (hidden values take any number).
std::vector<ParamSetting> resolveSettings(const ParamTable& params, const std::vector<ParamSetting>& settings);
void applySettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings);

// Why the plug-in's current program makes no sound whatever it plays, or an empty text when
// it may sound (or the plug-in is not Velmora, whose programs this can read).
std::string silenceReason(vsthost::Plugin& plugin, const ParamTable& params);

}  // namespace velmora::render
