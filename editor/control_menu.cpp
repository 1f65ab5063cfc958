/*
 * Decides which kinds of control get a context menu and builds it for one parameter, with its MIDI
 * controller assignment read when the menu is made. The entries act later through a captured
 * reference, so the settings must outlive the menu.
 */
#include "editor/control_menu.h"

#include <string>

#include "core/plugin/playing_settings.h"

namespace velmora {

bool takesControlMenu(const ParamDesc& desc) {
    switch (desc.kind) {
        case kTallSlider:
        case kHorizontalSlider:
        case kShortSlider:
        case kLargeKnob:
        case kSmallKnob:
        case kOnOffButton:
        case kNoteMarker:
        case kOptionMenu: return true;
        default: return false;
    }
}

std::unique_ptr<gui::CMenu> buildControlMenu(PlayingSettings& settings, int index) {
    auto menu = std::make_unique<gui::CMenu>();
    const int controller = settings.controllers().controller[index];
    menu->addCheck("Learn MIDI controller", settings.learning() == index, [&settings, index] {
        // Choosing the entry again while this parameter is learning passes -1, which ends the
        // learning.
        settings.learn(settings.learning() == index ? -1 : index);
    });
    menu->add("Forget MIDI controller", [&settings, index] { settings.forget(index); }).enabled = controller > 0;
    menu->addSeparator();
    const std::string now = controller > 0 ? "MIDI controller " + std::to_string(controller) : "No MIDI controller";
    menu->add(now, nullptr).enabled = false;
    return menu;
}

}  // namespace velmora
