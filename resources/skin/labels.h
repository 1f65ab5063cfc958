// The engraved texts of the background: section titles, row numbers, a label for every
// control and the product name.
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

void paintTitles(Surface& p);
void paintControlLabels(Surface& p);

}  // namespace skin
