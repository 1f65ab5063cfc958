// String values read from the registry under HKEY_LOCAL_MACHINE.
#pragma once

#include <cstddef>

namespace velmora::windows_platform {

// Reads the string value name of key (a path under HKEY_LOCAL_MACHINE) into out (capacity
// bytes, always terminated). False, with out empty, when the key cannot be opened, the value
// is missing, is not a string or does not fit.
bool readMachineString(const char* key, const char* name, char* out, size_t capacity);

}  // namespace velmora::windows_platform
