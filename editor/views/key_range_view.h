// The row's key range above the keyboard: the range as a line, the transpose note as a dot
// and the note of the sample as a small box.
#pragma once

#include "editor/views/view_rect.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

struct KeyRange {
    int lower = 0;
    int upper = 127;
    int transpose = 60;
    int noteOfSample = 60;
};

// Where note n lies: MIDI notes 24 to 108 spread over the view, notes below at its left
// edge, notes above at its right edge.
int keyRangeX(const ViewRect& view, int note);

void drawKeyRange(gui::CDrawContext& context, const ViewRect& view, const KeyRange& range);

}  // namespace velmora
