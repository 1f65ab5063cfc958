// The background bitmap: body, row panels, screens, signal paths, fields and the keyboard bed,
// then every knob's and slider's face at its control's place, then the labels.
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

Surface drawBackground(Scale scale = {});

}  // namespace skin
