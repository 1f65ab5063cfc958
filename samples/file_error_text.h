// Texts for the result codes of RIFF file access. The codes are those of the Windows
// multimedia file functions, which the RIFF walker reports in their place.
#pragma once

#include "samples/sample_slot.h"

namespace velmora {

// Result codes the RIFF walker produces.
constexpr int kFileNoError = 0;
constexpr int kFileInvalidHandle = 5;    // no open file
constexpr int kFileCannotRead = 261;     // the stream reported a read error
constexpr int kFileCannotSeek = 263;
constexpr int kFileChunkNotFound = 265;  // also: a chunk header could not be read

// Writes the text of code into the slot's error text: "No error" for 0 (and false), the
// table's text for a known code, otherwise "Unknown error number: <code>". True for every
// code but 0.
bool fileErrorText(SampleSlot& slot, int code);

}  // namespace velmora
