// Button bitmaps, each with its frames stacked: off above on (or up above pressed).
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

// A text button (sync, mix, rm, fm): dark when off, lit when on.
Pixmap textButton(int width, int height, const char* text);
// The value box face: a pale field the editor writes the number on (both frames alike).
Pixmap valueBox();
// The sample load button: a small "open" arrow, lit while pressed.
Pixmap loadButton();
// The help button: a question mark.
Pixmap helpButton();
// The chain button: an arrow pointing down to the next row.
Pixmap chainButton();
// The note marker template: a pale key the editor draws the marker's mark onto.
Pixmap noteMarker();

}  // namespace skin
