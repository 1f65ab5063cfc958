// Writes a file whole through a temporary file beside it and a rename, so that a reader sees
// the old file or the new one and a failure leaves the old one; missing folders are made.
#pragma once

#include <sys/types.h>

#include <string>

namespace velmora::linux_platform {

bool replaceFile(const std::string& path, const std::string& text, mode_t mode);

}  // namespace velmora::linux_platform
