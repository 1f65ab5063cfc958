/*
 * Builds the menu as a tree of entries whose callbacks all call into one MenuActions object. While
 * the tree is built nothing is loaded or changed; the object is only asked for the pedal's state
 * and the zoom, to set the marks. The callbacks keep a reference to it, so it must outlive the
 * menu.
 */
#include "editor/editor_menu.h"

#include <cstring>
#include <string>

#include "core/params/programs/sound_library.h"
#include "editor/menu_actions.h"

namespace velmora {

namespace {

// Library ▸ category ▸ sound, in the library's order.
void addLibrary(gui::CMenu& library, MenuActions& a) {
    for (int c = 0; c < libraryCategoryCount(); ++c) {
        gui::CMenu& category = library.addSubmenu(libraryCategory(c));
        // Scans the whole sound list for each category, so s stays the sound's library index,
        // which loadLibrarySound expects, rather than its place in the submenu.
        for (int s = 0; s < librarySoundCount(); ++s)
            if (std::strcmp(librarySound(s).category, libraryCategory(c)) == 0)
                category.add(librarySound(s).name, [&a, s] { a.loadLibrarySound(s); });
    }
    if (library.count() == 0) library.add("(no sounds)", nullptr).enabled = false;
}

}  // namespace

std::unique_ptr<gui::CMenu> buildEditorMenu(MenuActions& a) {
    auto menu = std::make_unique<gui::CMenu>();
    addLibrary(menu->addSubmenu("Library"), a);
    menu->addSeparator();
    menu->add("Load preset…", [&a] { a.loadFile(PresetKind::Program); });
    menu->add("Save preset…", [&a] { a.saveFile(PresetKind::Program); });
    menu->add("Load bank…", [&a] { a.loadFile(PresetKind::Bank); });
    menu->add("Save bank…", [&a] { a.saveFile(PresetKind::Bank); });
    menu->addSeparator();
    menu->add("Reset controllers to the factory map", [&a] { a.resetControllers(); });
    menu->addCheck("Sustain pedal holds notes", a.holdPedal(), [&a] { a.toggleHoldPedal(); });
    gui::CMenu& tuning = menu->addSubmenu("Tuning");
    tuning.add("Load scale…", [&a] { a.loadTuning(false); });
    tuning.add("Load keyboard mapping…", [&a] { a.loadTuning(true); });
    tuning.add("Standard tuning", [&a] { a.standardTuning(); });
    menu->addSeparator();
    gui::CMenu& zoom = menu->addSubmenu("Zoom");
    // percent is captured by value because the loop variable is gone when an entry is chosen. A
    // zoom of 150 marks the middle entry; one outside the list marks none.
    for (int percent : {100, 150, 200})
        zoom.addRadio(std::to_string(percent) + " %", a.zoom() == percent, [&a, percent] { a.setZoom(percent); });
    menu->addSeparator();
    menu->add("Open manual", [&a] { a.openManual(); });
    menu->add("About", [&a] { a.about(); });
    return menu;
}

}  // namespace velmora
