/*
 * Looks up sounds and categories with a fallback for a bad index, and loads sounds into program
 * records.
 */
#include "core/params/programs/sound_library.h"

#include "core/base/text_copy.h"
#include "core/params/programs/library_table.h"

namespace velmora {

int librarySoundCount() { return kLibrarySoundCount; }

const LibrarySound& librarySound(int index) {
    // A reference must name some sound, so a bad index gives the first one.
    if (index < 0 || index >= kLibrarySoundCount) index = 0;
    return kLibrarySounds[index];
}

int libraryCategoryCount() { return kLibraryCategoryCount; }

const char* libraryCategory(int index) {
    return index >= 0 && index < kLibraryCategoryCount ? kLibraryCategories[index] : "";
}

void loadLibrarySound(const LibrarySound& sound, ProgramRecord& record) {
    // The list holds only differences; without this reset, values of the previous sound would
    // remain.
    record.setNew();
    setProgramValues(record, sound.values);
    copyText(record.name, sound.name);
}

void fillSelection(ProgramRecord (&bank)[kNumPrograms]) {
    for (int k = 0; k < kSelectionSize; ++k) loadLibrarySound(kLibrarySounds[kLibrarySelection[k]], bank[kSelectionFirst + k]);
}

}  // namespace velmora
