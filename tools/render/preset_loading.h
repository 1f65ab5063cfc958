// --bank and --preset: Velmora's .fxb and .fxp files put into the plug-in as a host loads them,
// parameter by parameter.
#pragma once

#include "host/plugin.h"
#include "tools/render/options.h"

namespace velmora::render {

// Reads and checks the files of --bank and --preset (before anything is rendered): throws
// UsageError for a file that cannot be read, is damaged or belongs to another plug-in, and for
// a plug-in that is not Velmora.
void checkPresetFiles(vsthost::Plugin& plugin, const Options& options);

// The bank's programs into programs 1 and up, each with its name; program 1 is current after.
void applyBankFile(vsthost::Plugin& plugin, const Options& options);
// The preset into the current program, with its name.
void applyPresetFile(vsthost::Plugin& plugin, const Options& options);

}  // namespace velmora::render
