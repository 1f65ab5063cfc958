// Sliders: the slot and scale painted into the background, the track templates that add the
// slot's black core, and the handles (white where the track shows through).
#pragma once

#include "resources/skin/canvas.h"
#include "resources/skin/controls.h"

namespace skin {

// Which marks a horizontal track carries: a middle mark, or a wedge that grows to the right
// (rising) or to the left (falling).
enum class Range { Symmetric, Falling, Rising };
Range rangeOf(const velmora::ParamDesc& desc);

// Paints the slot and scale of a vertical or horizontal slider control into the background.
void paintSlider(Surface& background, const Control& slider);

// Templates: a vertical track of that height (93 tall, 51 short), a horizontal one (the same
// for every range: the range's marks are in the background).
Surface verticalTrack(int height, Scale scale = {});
Surface horizontalTrack(Scale scale = {});
// Handles: 18 x 9 for the vertical sliders, 9 x 13 for the horizontal ones.
Surface verticalHandle(Scale scale = {});
Surface horizontalHandle(Scale scale = {});

}  // namespace skin
