// The signal view of a row whose signal is its sample: the sample's outline column by column,
// the loop region as a gap with dotted markers, the file name and format, or why there is
// nothing to show.
#pragma once

#include "core/base/relaxed.h"

#include <cstddef>

#include "editor/views/view_rect.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

struct RowSample;

// The longest name text, its 0 included: "..." and the last 32 characters.
constexpr size_t kSampleNameTextSize = 36;

// The file name as the view shows it, in lower case: the whole path when shorter than 36
// characters, else "..." followed by its last 32 characters.
void sampleNameText(const char* path, char* text);

// values: the signal module's values (width 2, channel choice 20, loop markers 21 and 22).
// Takes the sample's mutex while it reads the sample.
void drawSampleView(gui::CDrawContext& context, const ViewRect& view, RowSample& sample, const Relaxed<float>* values);

}  // namespace velmora
