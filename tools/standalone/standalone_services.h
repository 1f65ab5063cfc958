// The platform's services as the standalone program hands them to the instrument: the Linux
// ones, but with the installation folder where the plug-in is installed beside the program.
#pragma once

#include "platform/services.h"

namespace velmora::standalone {

PlatformServices& standaloneServices();

}  // namespace velmora::standalone
