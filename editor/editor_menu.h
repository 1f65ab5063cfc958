// The editor's menu, opened by a click on the panel's name: its entries are built in one table
// (editor_menu.cpp), one line each.
#pragma once

#include <memory>

#include "editor/toolkit/menu.h"

namespace velmora {

class MenuActions;

std::unique_ptr<gui::CMenu> buildEditorMenu(MenuActions& actions);

}  // namespace velmora
