// The small menu a click with the secondary button opens on a knob, slider, button or option
// menu: learning its MIDI controller, forgetting it, and the controller it has now. Controls
// whose secondary button does something of its own (the load buttons, the value boxes, the
// module windows, the keyboard's keys) open none.
#pragma once

#include <memory>

#include "core/params/param_desc.h"
#include "editor/toolkit/menu.h"

namespace velmora {

class PlayingSettings;

// Whether a control of this kind opens the menu.
bool takesControlMenu(const ParamDesc& desc);
// The menu of parameter index.
std::unique_ptr<gui::CMenu> buildControlMenu(PlayingSettings& settings, int index);

}  // namespace velmora
