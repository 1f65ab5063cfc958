// Whole files: read at once, and replaced through a temporary file and a rename.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace velmora::linux_platform {

// Reads the regular file at path into data; false when it cannot be read or holds more than
// capacity bytes.
bool readWholeFile(const char* path, unsigned char* data, size_t capacity, size_t& size);

// Writes the bytes as the file at path with the permissions mode: into a new file beside it,
// then renamed over it, so that a reader sees the old file or the new one and a failure leaves
// the old one (and no temporary file).
bool replaceWholeFile(const char* path, const void* data, size_t size, mode_t mode);

}  // namespace velmora::linux_platform
