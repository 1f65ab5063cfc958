// --editor-png: a picture of Velmora's editor, drawn without a window by the plug-in itself.
#pragma once

#include <cstdio>

#include "tools/render/options.h"

namespace velmora::render {

// Loads the plug-in, applies --program and --set, and writes its editor's picture to
// options.editorPng; throws std::runtime_error when the plug-in cannot draw one.
void writeEditorPicture(const Options& options, std::FILE* out);

}  // namespace velmora::render
