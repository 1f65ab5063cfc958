// Loading the plug-in a run names, and the --list-programs and --list-params listings.
#pragma once

#include <cstdio>
#include <string>

#include "host/plugin.h"
#include "tools/render/options.h"

namespace velmora::render {

// The plug-in of --plugin, or the default one.
std::string pluginPathOf(const Options& options);

// Loads `path` into `plugin`; throws std::runtime_error when it cannot be played.
void loadPlugin(vsthost::Plugin& plugin, const std::string& path);

// Prints the programs and/or parameters that `options` ask for to `out`: the parameters with
// their index, name, value as the plug-in shows it and unit, after --program and --set; for
// Velmora without its keys, windows and hidden values unless options.listAll.
void listPlugin(const Options& options, std::FILE* out);

}  // namespace velmora::render
