// The benchmarks' Velmora patches applied to a loaded Velmora binary from outside, as a host
// would: its program chosen, then its parameters set by host index.
#pragma once

#include <string>

#include "host/plugin.h"

namespace velmora::bench {

enum class BenchPatch { Full, FirstFactory, Tail };

// Builds the patch on an instance in this process (patches.h), then sets the binary's program
// and every parameter that differs from it, until the binary reads back the same values.
// Fails when the binary is not the Velmora this bench was built with.
bool applyPatch(vsthost::Plugin& plugin, BenchPatch patch, std::string& error);

}  // namespace velmora::bench
