// Where the Wine check clicks to learn a controller in the editor at 100 %: the centre of row
// 1's frequency knob (a secondary click there opens its controller menu) and the centre of that
// menu's "Learn MIDI controller" entry. The native editor tests check these against the editor.
#pragma once

namespace velmora::test {

struct LearnPoints {
    int param;  // the knob's parameter
    int knobX, knobY;
    int learnX, learnY;
};

constexpr LearnPoints kLearnPoints = {680, 323, 42, 396, 51};

}  // namespace velmora::test
