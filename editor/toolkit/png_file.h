// Writes an image as a PNG file (for tests and tools; the plug-in itself writes no files).
#pragma once

#include <string>

#include "editor/toolkit/pixmap.h"

namespace gui {

// True when the whole file was written.
bool writePng(const std::string& path, const Pixmap& image);

}  // namespace gui
