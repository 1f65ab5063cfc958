// Files of the user's own settings beside velmora.conf: $XDG_CONFIG_HOME/velmora/<name>, or
// ~/.config/velmora/<name> (the controller map, the tuning).
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// Reads the whole file into out (capacity bytes, terminated) and its length into length;
// false when it is missing, no regular file, unreadable or larger than capacity - 1.
bool readUserFile(const char* name, char* out, size_t capacity, size_t& length);
// Replaces the file with text (atomically); false when nothing was written.
bool writeUserFile(const char* name, const char* text, size_t length);
// Removes the file; true when it is gone.
bool removeUserFile(const char* name);

}  // namespace velmora::linux_platform
