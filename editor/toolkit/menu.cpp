/*
 * Appends entries to a menu in order; checks, radios and submenus start as a plain add() whose
 * entry then gets its extra fields.
 */
#include "editor/toolkit/menu.h"

namespace gui {

CMenu::Entry& CMenu::add(std::string title, std::function<void()> action) {
    Entry& e = entries_.emplace_back();
    e.title = std::move(title);
    e.action = std::move(action);
    // Points into entries_, so use it before the next append, which may move the entry.
    return e;
}

CMenu::Entry& CMenu::addCheck(std::string title, bool checked, std::function<void()> action) {
    Entry& e = add(std::move(title), std::move(action));
    e.mark = Mark::Check;
    e.marked = checked;
    return e;
}

CMenu::Entry& CMenu::addRadio(std::string title, bool chosen, std::function<void()> action) {
    Entry& e = add(std::move(title), std::move(action));
    e.mark = Mark::Radio;
    e.marked = chosen;
    return e;
}

CMenu& CMenu::addSubmenu(std::string title) {
    Entry& e = add(std::move(title), nullptr);
    e.submenu = std::make_unique<CMenu>();
    // The submenu is its own heap object, so this reference outlasts later appends here.
    return *e.submenu;
}

void CMenu::addSeparator() { entries_.emplace_back().separator = true; }

int CMenu::find(const std::string& title) const {
    // Separators have an empty title, which a search for "" would otherwise match.
    for (int i = 0; i < count(); ++i)
        if (!entries_[size_t(i)].separator && entries_[size_t(i)].title == title) return i;
    return -1;
}

}  // namespace gui
