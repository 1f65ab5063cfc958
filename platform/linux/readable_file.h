#pragma once

namespace velmora::linux_platform {

// True when path names a regular file (symbolic links followed) this process can open for reading.
bool isReadableRegularFile(const char* path);

}  // namespace velmora::linux_platform
