// The controller map, hold pedal and tuning of a render (--controllers, --hold-pedal, --scale,
// --keymap): read and checked before anything is rendered, then handed to Velmora. A render
// without them plays Velmora's defaults (the factory map, the pedal off, standard tuning)
// whatever the user keeps for the instrument, so that a render gives the same file anywhere.
#pragma once

#include <string>

#include "host/plugin.h"
#include "tools/render/options.h"

namespace velmora::render {

struct PlayingFiles {
    std::string controllers, scale, keymap;  // the files' texts; empty when not given
    bool hasControllers = false, hasScale = false, hasKeymap = false;
    bool holdPedal = false;
    bool any() const { return hasControllers || hasScale || hasKeymap || holdPedal; }
};

// Throws UsageError naming the file, and the line of a damaged one.
PlayingFiles readPlayingFiles(const Options& options);
// Throws UsageError when the plug-in refuses them (or is not Velmora and any was given).
void applyPlayingFiles(vsthost::Plugin& plugin, const PlayingFiles& files);

}  // namespace velmora::render
