#include "tools/standalone/computer_keyboard.h"

namespace velmora::standalone {
namespace {

// The keys' symbols (X11 keysyms of the unshifted keys, which are their ASCII codes) in the
// order of the semitones they play from the first note.
constexpr uint32_t kPianoKeys[] = {'a', 'w', 's', 'e', 'd', 'f', 't', 'g', 'y', 'h', 'u', 'j', 'k', 'o', 'l', 'p', ';', '\''};
constexpr uint32_t kOctaveDown = 'z';
constexpr uint32_t kOctaveUp = 'x';

int keyOf(uint32_t keysym) {
    for (int k = 0; k < int(sizeof kPianoKeys / sizeof kPianoKeys[0]); ++k)
        if (kPianoKeys[k] == keysym) return k;
    return -1;
}

}  // namespace

static_assert(sizeof kPianoKeys / sizeof kPianoKeys[0] == 18);

int ComputerKeyboard::press(uint32_t keysym) {
    if (keysym == kOctaveDown || keysym == kOctaveUp) {
        const int next = octave_ + (keysym == kOctaveUp ? 1 : -1);
        if (next >= kLowestOctave && next <= kHighestOctave) octave_ = next;
        return -1;
    }
    const int key = keyOf(keysym);
    if (key < 0 || held_[key] >= 0) return -1;
    const int note = kFirstNote + 12 * octave_ + key;
    if (note < 0 || note > 127) return -1;
    held_[key] = note;
    return note;
}

int ComputerKeyboard::release(uint32_t keysym) {
    const int key = keyOf(keysym);
    if (key < 0) return -1;
    const int note = held_[key];
    held_[key] = -1;
    return note;
}

int ComputerKeyboard::releaseNext() {
    for (int& note : held_)
        if (note >= 0) {
            const int released = note;
            note = -1;
            return released;
        }
    return -1;
}

}  // namespace velmora::standalone
