// The project's version, one for the plug-in, its editor and the tools: the build takes it
// from the project's version in CMakeLists.txt.
#pragma once

namespace velmora {

extern const char kProjectVersion[];

}  // namespace velmora
