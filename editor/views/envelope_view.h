// The three envelope windows: the attack as a rising line, the decay falling to the sustain
// level with its sine wobble, and the release falling to zero with a wobble that fades.
#pragma once

#include "editor/views/view_rect.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

// The envelope's stored values, each limited to 0..1, and its sine rate (the wobble's phase
// step per control step).
struct EnvelopeShape {
    double attack = 0.0, decay = 0.0, release = 0.0, sustain = 0.0, sineAmount = 0.0;
    double sineRate = 0.0;
};

// The table step per pixel of a wobble n pixels long: 150 control steps' worth of phase
// spread over the n pixels, at least one cycle over them and at most a third of a cycle
// per pixel.
int wobbleStep(double sineRate, int n);

void drawAttackView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape);
void drawDecayView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape, const double* sine);
void drawReleaseView(gui::CDrawContext& context, const ViewRect& view, const EnvelopeShape& shape, const double* sine);

}  // namespace velmora
