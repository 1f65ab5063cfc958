// The folder of the binary (the plug-in's shared object, or the executable) some code is in.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Absolute folder, without trailing '/', of the binary that contains address. False, with out
// empty, when the binary cannot be found or its folder does not fit.
bool binaryFolderOf(const void* address, char* out, size_t capacity);

// The folder of the binary this layer is linked into.
bool ownBinaryFolder(char* out, size_t capacity);

}  // namespace velmora::linux_platform
