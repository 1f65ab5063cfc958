// Scala tunings: a scale file (.scl: a description, the number of notes, then each note above
// 1/1 as cents, with a '.', or as a ratio, the last one the period) and a keyboard mapping
// (.kbm: which scale degree each key plays and which key sounds at which frequency), and the
// frequency of every MIDI note they give together. '!' starts a comment line in both files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

constexpr int kMaxScaleNotes = 1024;
constexpr int kMidiNotes = 128;

struct ScalaScale {
    int count = 0;                     // notes above 1/1; the last one is the period
    double ratio[kMaxScaleNotes] = {};  // of degrees 1..count, as frequency ratios to 1/1
};

struct KeyMapping {
    int size = 0;  // 0: every key plays the next degree
    int first = 0, last = 127;
    int middle = 60;      // the key of degree 0
    int reference = 60;   // the key that sounds at `frequency`
    double frequency = 261.6255653005986;
    int octaveDegree = 0;           // the degree that repeats the mapping; 0 for the scale's period
    int16_t degree[kMidiNotes] = {};  // per entry of the mapping; -1: the key is silent
    int referenceLine = 0;          // where the reference key was given, for messages
};

// The standard mapping of a scale without its own: degree 0 on middle C at 261.63 Hz, each key
// the next degree.
inline KeyMapping linearKeyMapping() { return KeyMapping{}; }

// Each reads a whole file's text; on a damaged file false, with "line N: what is wrong" in error.
bool readScalaScale(const char* text, size_t length, ScalaScale& scale, char* error, size_t errorCapacity);
bool readKeyMapping(const char* text, size_t length, KeyMapping& mapping, char* error, size_t errorCapacity);

struct NoteFrequencies {
    double hz[kMidiNotes] = {};
    bool sounds[kMidiNotes] = {};
};

// Every note's frequency under the scale and mapping; false (with the mapping's line in error)
// when the reference key falls on an unmapped entry, so that no frequency can be given.
bool tuneNotes(const ScalaScale& scale, const KeyMapping& mapping, NoteFrequencies& out, char* error,
               size_t errorCapacity);

}  // namespace velmora
