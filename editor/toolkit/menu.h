// A menu's contents: entries with a title and an action, nested submenus, separators, check
// and radio marks and disabled entries. Built by whoever opens the menu, shown by CPopupMenu.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gui {

class CMenu {
public:
    enum class Mark { None, Check, Radio };

    struct Entry {
        std::string title;
        std::function<void()> action;    // run after the menu has closed
        std::unique_ptr<CMenu> submenu;  // opened when the pointer rests on the entry
        bool enabled = true;
        bool separator = false;
        Mark mark = Mark::None;
        bool marked = false;  // a check that is on, the chosen entry of a radio group
    };

    // An entry that runs action when chosen; the answer allows `.enabled = false`.
    Entry& add(std::string title, std::function<void()> action);
    // An entry with a check mark (shown when checked) or a radio mark (shown when chosen).
    Entry& addCheck(std::string title, bool checked, std::function<void()> action);
    Entry& addRadio(std::string title, bool chosen, std::function<void()> action);
    // An entry that opens a submenu; answers the submenu to fill.
    CMenu& addSubmenu(std::string title);
    void addSeparator();

    int count() const { return int(entries_.size()); }
    const Entry& entry(int index) const { return entries_[size_t(index)]; }
    Entry& entry(int index) { return entries_[size_t(index)]; }
    // The first entry of this title at this level, or -1.
    int find(const std::string& title) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace gui
