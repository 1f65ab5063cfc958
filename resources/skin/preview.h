// The editor as it would look with this skin: the background with every visible control's
// bitmap at its place (knobs and sliders at their middle, buttons off, keys up), for judging the
// skin as a picture.
#pragma once

#include <vector>

#include "resources/skin/bitmaps.h"

namespace skin {

Pixmap composePreview(const std::vector<SkinBitmap>& skin);

}  // namespace skin
