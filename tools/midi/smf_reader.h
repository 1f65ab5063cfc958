// Reads a Standard MIDI File (formats 0 and 1) from bytes. Every way a file can be cut short
// or malformed ends in an SmfError that says what is wrong and where; the reader never reads
// outside the bytes it is given.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tools/midi/smf.h"
#include "tools/midi/smf_error.h"

namespace velmora::midi {

File readSmf(std::span<const uint8_t> bytes);

// Reads the whole file at `path` and parses it. Errors from the file system are thrown as
// std::runtime_error, parse errors as SmfError; neither names the path (the caller does).
File loadSmf(const std::string& path);

}  // namespace velmora::midi
