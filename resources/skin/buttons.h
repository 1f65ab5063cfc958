// Button bitmaps, each with its frames stacked: off above on (or up above pressed).
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

// A text button (sync, mix, rm, fm): dark when off, lit when on.
Surface textButton(int width, int height, const char* text, Scale scale = {});
// The value box face: a pale field the editor writes the number on (both frames alike).
Surface valueBox(Scale scale = {});
// The sample load button: a small "open" arrow, lit while pressed.
Surface loadButton(Scale scale = {});
// The help button: a question mark.
Surface helpButton(Scale scale = {});
// The chain button: an arrow pointing down to the next row.
Surface chainButton(Scale scale = {});
// The note marker template: a pale key the editor draws the marker's mark onto.
Surface noteMarker(Scale scale = {});

}  // namespace skin
