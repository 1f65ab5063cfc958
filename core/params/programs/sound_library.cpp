#include "core/params/programs/sound_library.h"

#include "core/base/text_copy.h"

namespace velmora {

namespace {

const ProgramValue kNoValues[] = {{-1, 0.0}};
const LibrarySound kNoSound = {"", "", "", kNoValues};

}  // namespace

int librarySoundCount() { return 0; }
const LibrarySound& librarySound(int) { return kNoSound; }
int libraryCategoryCount() { return 0; }
const char* libraryCategory(int) { return ""; }

void loadLibrarySound(const LibrarySound& sound, ProgramRecord& record) {
    record.setNew();
    setProgramValues(record, sound.values);
    copyText(record.name, sound.name);
}

void fillSelection(ProgramRecord (&)[kNumPrograms]) {}

}  // namespace velmora
