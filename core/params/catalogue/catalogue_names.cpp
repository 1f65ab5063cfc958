/*
 * Builds one table, indexed by parameter number, with a readable name for each parameter and a few
 * facts about its use. Names come from the parameter descriptions, and those of row parameters are
 * composed from row, section, slot and own name. The LV2 port symbols are derived from these
 * names, so rewording one also changes the symbol by which hosts know the port.
 */
#include "core/params/catalogue/catalogue_names.h"

#include <cstring>

#include "core/params/catalogue/layout.h"
#include "core/params/catalogue/row_catalogue.h"

namespace velmora::render {

namespace {

constexpr int kWindowWidth = 647, kWindowHeight = 429;

const char* sectionOf(ModuleClass module) {
    switch (module) {
        case ModuleClass::Signal: return "signal";
        case ModuleClass::Filter: return "filter";
        case ModuleClass::Envelope: return "envelope";
        case ModuleClass::Modulation: return "mod";
        case ModuleClass::Pan: return "pan";
        default: return "";
    }
}

bool everydayKind(int kind) {
    return kind != kKeyUpper && kind != kKeyLower && kind != kInfoDisplay &&
           kind != kModuleWindow && kind != kHiddenValue;
}

// Tests the control's top left corner only; the far edges are outside, so x = 646 is on the panel
// and 647 is not.
bool onPanel(const ParamDesc& d) { return d.x >= 0 && d.x < kWindowWidth && d.y >= 0 && d.y < kWindowHeight; }

// "row R SECTION [SLOT] NAME": the section word is not repeated when the catalogue's name
// starts with it ("filter type"), and names that a module repeats (the modulation slots) get
// the slot's number after the section.
std::string rowParamName(const ParamDesc* all, int index, const ParamLocation& where) {
    const std::string row = "row " + std::to_string(where.row + 1);
    const ParamDesc& d = all[index];
    if (d.name[0] == 0) return row + " hidden " + std::to_string(where.rowLocal);
    const std::string section = sectionOf(where.module);
    const int moduleFirst = index - where.local;
    int slot = 0, slots = 0;
    // Walks the whole module and counts the parameters that share this name. The walk goes on past
    // the index because the total decides whether a number is shown at all. For the second of
    // three "amount" entries in row 2, slots ends at 3 and slot at 2, giving "row 2 mod 2 amount".
    for (int other = moduleFirst; other < kNumParams && locateParam(other).module == where.module &&
                                  locateParam(other).row == where.row;
         ++other) {
        if (std::strcmp(all[other].name, d.name) != 0) continue;
        ++slots;
        if (other <= index) slot = slots;
    }
    std::string rest = d.name;
    // A name equal to the section vanishes: "filter" gives "row 1 filter". With "filter type", the
    // first seven characters go and "type" remains.
    if (rest == section)
        rest.clear();
    else if (rest.rfind(section + " ", 0) == 0)
        rest.erase(0, section.size() + 1);
    std::string name = row + " " + section;
    if (slots > 1) name += " " + std::to_string(slot);
    if (!rest.empty()) name += " " + rest;
    return name;
}

int menuEntriesOf(const ParamLocation& where) {
    using namespace rowlocal;
    if (where.rowLocal >= kModSourceFirst && where.rowLocal < kModSourceFirst + kModSlots) return kModSources;
    if (where.rowLocal >= kModDestFirst && where.rowLocal < kModDestFirst + kModSlots) return kModDestinations;
    return 0;
}

std::vector<CatalogueParam> buildTable() {
    std::vector<ParamDesc> all(kNumParams);
    describeAllParams(all.data());
    std::vector<CatalogueParam> table(kNumParams);
    for (int index = 0; index < kNumParams; ++index) {
        const ParamDesc& d = all[index];
        const ParamLocation where = locateParam(index);
        CatalogueParam& p = table[index];
        switch (where.module) {
            case ModuleClass::Keyboard:
                p.name = std::string("key ") + d.name + (d.kind == kKeyUpper ? " upper" : " lower");
                break;
            case ModuleClass::Global: p.name = d.name; break;
            default: p.name = rowParamName(all.data(), index, where); break;
        }
        // All three conditions must hold: an ordinary kind of control, a name, and a place on the
        // panel.
        p.everyday = everydayKind(d.kind) && d.name[0] != 0 && onPanel(d);
        p.menuEntries = d.kind == kOptionMenu ? menuEntriesOf(where) : 0;
        p.anyNumber = d.kind == kHiddenValue;
    }
    return table;
}

}  // namespace

// Built on the first call and never changed afterwards, so callers may keep references to its
// entries.
const std::vector<CatalogueParam>& catalogueParams() {
    static const std::vector<CatalogueParam> table = buildTable();
    return table;
}

}  // namespace velmora::render
