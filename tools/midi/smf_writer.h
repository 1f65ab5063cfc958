// Writes a File as a Standard MIDI File: the header, then each track with its events in order,
// full status bytes (no running status) and an end-of-track event at the track's end tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/midi/smf.h"

namespace velmora::midi {

std::vector<uint8_t> writeSmf(const File& file);

// Writes the bytes of writeSmf to `path`; throws std::runtime_error when it cannot.
void saveSmf(const File& file, const std::string& path);

}  // namespace velmora::midi
