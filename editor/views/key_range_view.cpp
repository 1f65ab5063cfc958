/*
 * Draws a row's key range as a line with two markers, placing each note with keyRangeX() and then
 * clamping it so that the drawing stays in the view.
 */
#include "editor/views/key_range_view.h"

#include "editor/toolkit/draw_context.h"

namespace velmora {

namespace {
constexpr int kLowestShown = 24, kHighestShown = 108;
}

int keyRangeX(const ViewRect& view, int note) {
    if (note < kLowestShown) return view.x;
    if (note > kHighestShown) return view.x + view.w;
    // Multiplied before dividing to keep the fraction: with w = 186 a semitone is 2 pixels, and
    // note 60 lies at 9 + 36 * 168 / 84 = 81.
    return view.x + 9 + (note - kLowestShown) * (view.w - 18) / (kHighestShown - kLowestShown);
}

void drawKeyRange(gui::CDrawContext& context, const ViewRect& view, const KeyRange& range) {
    context.moveTo({view.clampX(keyRangeX(view, range.lower)), view.y + 3});
    // The line ends after the upper note (no overflow for stored notes beyond any range).
    const int afterUpper = range.upper <= kHighestShown ? range.upper + 1 : kHighestShown + 1;
    context.lineTo({view.clampX(keyRangeX(view, afterUpper)), view.y + 3});
    const int t = view.clampBox(keyRangeX(view, range.transpose));
    context.fillEllipse({t, view.y, t + 7, view.y + 6});
    const int k = view.clampBox(keyRangeX(view, range.noteOfSample));
    context.drawRect({k, view.y, k + 7, view.y + 6});
}

}  // namespace velmora
