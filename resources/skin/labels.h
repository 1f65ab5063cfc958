// The engraved texts of the background: section titles, row numbers, a label for every
// control and the product name.
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

void paintTitles(Pixmap& p);
void paintControlLabels(Pixmap& p);

}  // namespace skin
