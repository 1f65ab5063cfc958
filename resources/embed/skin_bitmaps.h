// The editor's skin bitmaps built into the plug-in: 24-bit Windows bitmap files by resource
// number ("128" to "155"); empty for a number the skin does not have.
#pragma once

#include "resources/embed/embedded.h"

EmbeddedBytes skinBitmapFile(const char* name);
