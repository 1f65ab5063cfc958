// The straight lines of the signal-flow diagram: one per line window.
#pragma once

#include "editor/views/view_rect.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

// From (x, y) to (x + w', y + h'), where a side of 1 counts as 0: a window one pixel wide
// gives a vertical line, one pixel high a horizontal line. Drawn in the frame colour.
void drawWindowLine(gui::CDrawContext& context, const ViewRect& view);

}  // namespace velmora
