// Documents opened by the shell, and files found along the system's search.
#pragma once

#include <cstddef>

namespace velmora::windows_platform {

// ShellExecuteA "open" with no owner, parameters or folder, shown normally; true when the
// shell started it (a result above 32).
bool openDocument(const char* path);

// SearchPathA in "C:" for name; true and the full path in out when found and it fits.
bool searchFile(const char* name, char* out, size_t capacity);

}  // namespace velmora::windows_platform
