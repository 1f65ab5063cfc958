// The plug-in velmora-render plays when none is named: the Velmora.so of the build that made
// the tool, or, when that is gone, the one installed in ~/.vst (else in /usr/local/lib/vst).
#pragma once

#include <string>

namespace velmora::render {

std::string defaultPluginPath();

}  // namespace velmora::render
