/*
 * Gathers the parameter names once, in the constructor, so that find() only scans a list. An
 * entry's position is the parameter's index in the plug-in, so either source has to fill the list
 * in index order.
 */
#include "tools/render/param_table.h"

#include <algorithm>
#include <cctype>

#include "core/params/param_map.h"
#include "core/params/catalogue/catalogue_names.h"
#include "tools/render/options.h"

namespace velmora::render {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has;
    // std::tolower needs values that are not negative, hence unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool isVelmora(vsthost::Plugin& plugin) {
    return plugin.effectName() == "Velmora" && plugin.numParams() == kNumParams && plugin.numPrograms() == kNumPrograms;
}

ParamTable::ParamTable(vsthost::Plugin& plugin) {
    if (isVelmora(plugin)) {
        fromCatalogue_ = true;
        for (const CatalogueParam& p : catalogueParams()) params_.push_back({p.name, p.everyday, p.menuEntries, p.anyNumber});
        return;
    }
    for (int i = 0; i < plugin.numParams(); ++i) params_.push_back({plugin.parameterName(i)});
}

std::optional<int> ParamTable::find(const std::string& name) const {
    // An exact match wins over one that differs in case: with "Gain" and "gain" present, "gain"
    // finds its own index, while "GAIN" matches both in the second pass and throws.
    for (const bool exact : {true, false}) {
        std::vector<int> found;
        for (int i = 0; i < size(); ++i)
            if (exact ? params_[std::size_t(i)].name == name : sameIgnoringCase(params_[std::size_t(i)].name, name))
                found.push_back(i);
        if (found.size() == 1) return found[0];
        if (found.size() > 1)
            throw UsageError("--set: " + std::to_string(found.size()) + " parameters are called \"" + name +
                             "\" (" + std::to_string(found[0]) + ", " + std::to_string(found[1]) +
                             (found.size() > 2 ? ", ..." : "") + "); give the index instead");
    }
    return std::nullopt;
}

}  // namespace velmora::render
