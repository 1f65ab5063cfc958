// The sample path that travels with a program: one character per hidden value of the
// row's signal module (locals 23 onwards, the character as a signed byte), ending at the
// first 0; and the "xINSTDIRx" placeholder that stands for the installation folder.
#pragma once

#include "core/base/relaxed.h"

#include <cstddef>

namespace velmora {

inline constexpr char kUnloadedPath[] = "xUNLOADx";
inline constexpr char kInstallDirPlaceholder[] = "xINSTDIRx";

// Reads the stored path from values[23..533] into path (kSamplePathSize bytes): up to the
// first 0, and never beyond value 533, so a path is at most 511 characters. Returns its length.
size_t readStoredPath(const Relaxed<float>* values, char* path);

// Writes path (at most 511 characters are taken) into values 23 onwards and a 0 after it.
void writeStoredPath(Relaxed<float>* values, const char* path);

// Copies stored to out (kSamplePathSize bytes). A path that begins with "xINSTDIRx"
// becomes folder + the rest; where the platform separates folders with '/', backslashes in
// the rest become '/', so programs made on Windows find their samples. False when the result
// does not fit 511 characters (out then holds it cut, and names no file of the program's).
bool expandStoredPath(const char* stored, const char* folder, char separator, char* out);

}  // namespace velmora
