// The signal view's preview of a pulse, saw or noise generator: one period drawn across the
// view from the row's type and width, with the shape values worked out for the view itself.
#pragma once

#include "editor/views/view_rect.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

// The shape values of the preview for a view w pixels wide; the engine's own stay untouched.
struct WaveformShape {
    int harmonics = 1;   // pulse: harmonics of the band-limited pulse train
    double saw = 0.0;    // saw: the pole of the band-limited saw
    double hold = 0.0;   // noise: columns a value is held for
};

// width is the row's width value (limited to 0..1 here); halfRate the engine's half sample rate.
WaveformShape waveformShape(double width, int viewWidth, double halfRate);

// Signal types 1 (pulse), 2 (saw) and 3 (noise); others draw nothing. sine: the engine's
// 4096-entry table. Drawn in the frame colour, larger values lower on the screen.
void drawWaveform(gui::CDrawContext& context, const ViewRect& view, int type, double width, const double* sine,
                  double halfRate);

}  // namespace velmora
