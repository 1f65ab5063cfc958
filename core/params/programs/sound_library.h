// The sound library: named sounds in categories, kept beside the 33 programs. Each sound is the
// values that differ from a new program; loading one writes a whole program record.
#pragma once

#include "core/params/programs/program_bank.h"

namespace velmora {

struct LibrarySound {
    const char* name;      // at most kProgramNameSize - 1 characters
    const char* category;  // one of libraryCategory(0 .. libraryCategoryCount() - 1)
    const char* author;
    const ProgramValue* values;  // ends with number -1
};

int librarySoundCount();
const LibrarySound& librarySound(int index);

// The categories in the order menus and the manual list them.
int libraryCategoryCount();
const char* libraryCategory(int index);

// The record as a new program with the sound's values and name.
void loadLibrarySound(const LibrarySound& sound, ProgramRecord& record);

// Programs 5 to 33 of a bank filled with a playable selection of the library; programs 1 to 4
// are left alone.
void fillSelection(ProgramRecord (&bank)[kNumPrograms]);

}  // namespace velmora
