// The font files built into the toolkit: "regular" and "bold" (Liberation Sans).
#pragma once

#include "resources/embed/embedded.h"

namespace gui {
EmbeddedBytes embeddedFont(const char* name);
}  // namespace gui
