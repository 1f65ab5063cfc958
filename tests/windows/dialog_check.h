// The preset menu's and the tuning entries' system dialogs driven as a user drives them
// (Windows build only).
#pragma once

namespace velmora::test {

// Opens the Load and Save dialogs for programs and banks, and the Load dialogs for a scale and a
// keyboard mapping, with files of FOLDER; reads each dialog's file type, types a name into it and
// confirms or cancels it from a second thread, answers the overwrite question, and checks the
// path each dialog returns. Prints one line per
// case; 0 when every case gives what it should.
int checkPresetDialogs(const char* folder);

}  // namespace velmora::test
