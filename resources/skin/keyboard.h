// One octave of the keyboard, as the keys draw it: the lower part (white keys only) and the
// upper part (black keys between the white ones), each up and pressed.
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

constexpr int kOctaveWidth = 72;

Surface keysLower(Scale scale = {});  // 72 x 44: two frames of 72 x 22
Surface keysUpper(Scale scale = {});  // 72 x 68: two frames of 72 x 34

}  // namespace skin
