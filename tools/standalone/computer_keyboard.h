// The computer keyboard as a piano: the home row's letters are the white keys and the row
// above the black ones, from C for an octave and a half; Z and X move it an octave down and up.
// A key releases the note it started, whatever the octave is by then.
#pragma once

#include <cstdint>

namespace velmora::standalone {

class ComputerKeyboard {
public:
    static constexpr int kVelocity = 127;  // as the editor's keyboard plays
    static constexpr int kFirstNote = 60;  // A plays middle C at octave 0
    static constexpr int kLowestOctave = -5, kHighestOctave = 5;

    // The note a key press starts (-1: none, or the key already holds one). Z and X change
    // the octave and start nothing.
    int press(uint32_t keysym);
    // The note the key's press started; -1 when it started none.
    int release(uint32_t keysym);
    // Each held note once, then none is held (the window lost the focus): -1 when none is left.
    int releaseNext();
    int octave() const { return octave_; }

private:
    static constexpr int kKeys = 18;
    int held_[kKeys] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int octave_ = 0;
};

}  // namespace velmora::standalone
