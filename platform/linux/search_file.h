// Finding the manual and other documents among the folders where Linux plug-ins live.
#pragma once

#include <cstddef>

namespace velmora::linux_platform {

// True for a name that can only mean a file directly inside a folder: not empty, no '/', and
// not "." or "..".
bool isPlainFileName(const char* name);

// Looks for name in each folder, in order; the first readable regular file wins and its
// path goes into out. False, with out empty, when none has it or name is not plain.
bool searchFolders(const char* name, const char* const* folders, size_t count, char* out,
                   size_t capacity);

// Searches, in order: <installation folder>/poo, $HOME/.vst/poo, $HOME/.lxvst/poo,
// /usr/local/lib/vst/poo, /usr/lib/vst/poo, /usr/local/share/doc/velmora, /usr/share/doc/velmora.
bool searchFile(const char* name, char* out, size_t capacity);

}  // namespace velmora::linux_platform
