/*
 * Strokes one line between opposite corners of a rectangle; colour and width are whatever the
 * context already holds.
 */
#include "editor/views/window_line.h"

#include "editor/toolkit/draw_context.h"

namespace velmora {

void drawWindowLine(gui::CDrawContext& context, const ViewRect& view) {
    const int dx = view.w == 1 ? 0 : view.w;
    const int dy = view.h == 1 ? 0 : view.h;
    context.moveTo({view.x, view.y});
    context.lineTo({view.x + dx, view.y + dy});
}

}  // namespace velmora
