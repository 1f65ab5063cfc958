// The installation folder: the one named in the settings file, else the plug-in binary's.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Writes setting when it is non-empty and fits, else binaryFolder when it fits, else "".
void chooseInstallationFolder(const char* setting, const char* binaryFolder, char* out,
                              size_t capacity);

// The installation folder of this process. The settings file and the binary are looked up
// once, on the first call from any thread; later calls only copy.
void installationFolder(char* out, size_t capacity);

// For a program installed away from the plug-in (the standalone program): the installation
// folder is then the one standaloneFolder() finds (see standalone_folder.h). Called before
// anything asks for the folder.
void findInstallationBesideProgram();

}  // namespace velmora::linux_platform
