// Opening a document with the desktop's viewer (xdg-open).
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// The argument handed to xdg-open for path: absolute paths as they are; relative ones
// prefixed with "./" so that a name like "-x" or "http:x" cannot pass for an option or a URL.
bool viewerArgument(const char* path, char* out, size_t capacity);

// Starts `xdg-open <path>` when path is a readable regular file. The program is found on PATH
// and started directly, without a shell; it inherits the environment, gets /dev/null as
// stdin, stdout and stderr, and is reaped by a background thread. True when it was started.
bool openDocument(const char* path);

}  // namespace velmora::linux_platform
