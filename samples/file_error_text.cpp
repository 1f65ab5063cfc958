/*
 * Finds the text for a result code by a linear search of a fixed table and leaves it in the slot,
 * with a formatted number as the fallback.
 */
#include "samples/file_error_text.h"

#include <cstdio>

namespace velmora {

namespace {

struct FileErrorEntry {
    int code;
    const char* text;
};

// The order of entries does not matter to the search, but the first match wins, so a second entry
// for the same code would never be used.
constexpr FileErrorEntry kFileErrors[] = {
    {0, "No error"},
    {2, "Device identifier is out of range"},
    {4, "Sound Device is already allocated"},
    {5, "Specified device handle is invalid"},
    {6, "No device driver is present"},
    {7, "Unable to allocate or lock memory"},
    {32, "Unsupported waveform-audio format"},
    {33, "Buffer still playing, can't unprepare"},
    {34, "The buffer hasn't been prepared"},
    {262, "Unable to write the chunk header"},
    {263, "Unable to find the data portion"},
    {265, "Chunk not found before EOF reached"},
    {267, "The directory specified is incorrect"},
    {268, "File is protected & cannot be opened"},
    {269, "File being used by another application"},
    {270, "Network not respond to open remote file"},
    {271, "System has run out of file handles"},
    {272, "Default error for open file failure"},
};

}  // namespace

bool fileErrorText(SampleSlot& slot, int code) {
    for (const FileErrorEntry& entry : kFileErrors) {
        if (entry.code == code) {
            setSampleError(slot, entry.text);
            return code != kFileNoError;
        }
    }
    // Reached only when no entry matched; snprintf cuts the text to the buffer and terminates it.
    snprintf(slot.errorText, sizeof slot.errorText, "Unknown error number: %d", code);
    return true;
}

}  // namespace velmora
