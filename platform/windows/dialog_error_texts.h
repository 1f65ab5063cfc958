// The texts shown for the common dialogs' extended errors.
#pragma once

#include <cstdint>

namespace velmora::windows_platform {

// The text for a CommDlgExtendedError code, or null for codes that show nothing (0, a cancel,
// and codes outside the table).
const char* dialogErrorText(uint32_t code);

}  // namespace velmora::windows_platform
