// Knobs: the body and scale painted into the background, the size templates that add the
// outline, and the dot that marks the value.
#pragma once

#include "resources/skin/canvas.h"
#include "resources/skin/controls.h"

namespace skin {

// Paints the knob of a large or small knob control into the background at its rectangle.
void paintKnob(Surface& background, const Control& knob);
// The size template of a knob of that width (27 large, 22 small): white, black on its rim.
Surface knobTemplate(int size, Scale scale = {});
// The 5 x 5 value dot, white in the corners.
Surface knobDot(Scale scale = {});

}  // namespace skin
