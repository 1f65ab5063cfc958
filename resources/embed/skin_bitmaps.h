// The editor's skin bitmaps built into the plug-in: 24-bit Windows bitmap files by resource
// number ("128" to "155" at 100 %, 100 and 200 higher at 150 % and 200 %); empty for a number
// the skin does not have.
#pragma once

#include "resources/embed/embedded.h"

// The resource number of skin bitmap id (128 to 155) drawn at a zoom of 100, 150 or 200 %.
constexpr int skinBitmapNumber(int id, int percent) { return id + (percent >= 200 ? 200 : percent >= 150 ? 100 : 0); }
constexpr int kSkinBitmapFirstNumber = 128, kSkinBitmapLastNumber = 355;

EmbeddedBytes skinBitmapFile(const char* name);
