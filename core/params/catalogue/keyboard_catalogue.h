// The on-screen keyboard's parameters: 84 upper key parts for MIDI notes 24..107, then the
// lower parts of the 49 white keys.
#pragma once

#include <cstddef>

#include "core/params/param_desc.h"
#include "core/params/param_map.h"

namespace velmora {

constexpr int kKeyboardLowestNote = 24;
constexpr int kKeyboardHighestNote = 107;
constexpr int kUpperKeyCount = 84;
constexpr int kWhiteKeysPerOctave = 7;

extern const char* const kNoteLetters[12];

// Keyboard parameter of the white key's lower part for a note, or -1 (black key, off the keyboard).
int lowerKeyParam(int note);

// The name of a MIDI note as the keys and markers show it, octave 0 from note 24 ("C0",
// "Db-1"); "Er" outside 0..127.
void noteName(char* out, size_t size, int note);

// The MIDI note of keyboard parameter 0..132.
int keyParamNote(int index);

// Fills the descriptors of the 133 keys for a keyboard whose top-left corner is (x, y).
void describeKeys(ParamDesc* descs, int x, int y);

}  // namespace velmora
