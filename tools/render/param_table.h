// The names and value ranges of a loaded plug-in's parameters, as velmora-render lists them
// and as --set takes them. For Velmora they come from its catalogue (names that say where a
// parameter lives); for any other plug-in they are the plug-in's own names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace velmora::render {

struct ParamInfo {
    std::string name;
    bool everyday = true;  // listed without --all
    int menuEntries = 0;   // values 0 up to (not including) this many pick a menu's entries
    bool anyNumber = false;
};

class ParamTable {
public:
    explicit ParamTable(vsthost::Plugin& plugin);

    // True when the plug-in is Velmora and the names are the catalogue's.
    bool fromCatalogue() const { return fromCatalogue_; }
    int size() const { return int(params_.size()); }
    const ParamInfo& at(int index) const { return params_[std::size_t(index)]; }

    // The parameter that `name` names: exactly, or failing that ignoring case. Throws
    // UsageError when two parameters share the name.
    std::optional<int> find(const std::string& name) const;

private:
    std::vector<ParamInfo> params_;
    bool fromCatalogue_ = false;
};

// True for the Velmora whose catalogue this tool was built with.
bool isVelmora(vsthost::Plugin& plugin);

}  // namespace velmora::render
