// The editor's zoom as kept in a settings file (velmora.conf): the line
// "EditorZoom=<percent>" (100, 150 or 200) among the file's other lines, on every platform.
#pragma once

#include <string>

namespace velmora {

bool validEditorZoom(int percent);
// The percent the settings text names (its last EditorZoom line counts); 0 when none is valid.
int editorZoomInText(const std::string& text);
// The text with its EditorZoom lines replaced by one for percent, at the end; every other line
// kept as it was.
std::string textWithEditorZoom(const std::string& text, int percent);

}  // namespace velmora
