// The background's surfaces: body, header, row panels with their accents and dividers, the pale
// screens the views draw on, the channels the signal-flow lines run in, fields and wells.
#pragma once

#include "resources/skin/canvas.h"

namespace skin {

// Where the row panels lie: row r from kPanelTop + r * kRowStep to kPanelBottom + r * kRowStep.
constexpr int kPanelTop = 15, kPanelBottom = 114;
// The x of the dividers between signal, filter, envelope and pan.
constexpr int kDividers[] = {304, 384, 613};

void paintBody(Surface& p);
void paintRowPanels(Surface& p);
// Screens under the module windows that show drawings and under the info display; channels
// under the line windows.
void paintScreens(Surface& p);
void paintPaths(Surface& p);
// Pale fields under the option menus and the value boxes' bezels; the surround of the key
// range strips and the keyboard's bed.
void paintFields(Surface& p);
void paintKeyboardArea(Surface& p);

}  // namespace skin
