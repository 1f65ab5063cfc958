// The library's data, written at build time from the sound files (resources/library/).
#pragma once

#include "core/params/programs/sound_library.h"

namespace velmora {

constexpr int kSelectionFirst = 4;  // programs 5 to 33
constexpr int kSelectionSize = kNumPrograms - kSelectionFirst;

extern const char* const kLibraryCategories[];
extern const int kLibraryCategoryCount;
extern const LibrarySound kLibrarySounds[];  // grouped by category, in menu order
extern const int kLibrarySoundCount;
extern const int kLibrarySelection[kSelectionSize];  // sound indices for programs 5 to 33

}  // namespace velmora
