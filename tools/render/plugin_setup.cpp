#include "tools/render/plugin_setup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace velmora::render {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string quotedList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 8;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    if (names.size() > kShown) list += ", ...";
    return list;
}

}  // namespace

std::vector<std::string> programNames(vsthost::Plugin& plugin) {
    std::vector<std::string> names;
    const int count = plugin.numPrograms();
    const int current = plugin.program();
    bool switched = false;
    for (int p = 0; p < count; ++p) {
        if (std::optional<std::string> name = plugin.programNameIndexed(p)) {
            names.push_back(*name);
            continue;
        }
        // A plug-in that cannot name a program it is not playing.
        plugin.setProgram(p);
        switched = true;
        names.push_back(plugin.programName());
    }
    if (switched) plugin.setProgram(current);
    return names;
}

int findProgram(vsthost::Plugin& plugin, const std::string& choice) {
    const int count = plugin.numPrograms();
    int number = 0;
    const char* end = choice.data() + choice.size();
    if (auto [ptr, error] = std::from_chars(choice.data(), end, number); error == std::errc() && ptr == end) {
        if (number < 1 || number > count)
            throw std::runtime_error("there is no program " + choice + ": the plug-in has " + std::to_string(count) +
                                     (count == 1 ? " program (1)" : " programs (1 to " + std::to_string(count) + ")"));
        return number - 1;
    }
    const std::vector<std::string> names = programNames(plugin);
    for (int p = 0; p < count; ++p)
        if (names[p] == choice) return p;
    for (int p = 0; p < count; ++p)
        if (sameIgnoringCase(names[p], choice)) return p;
    throw std::runtime_error("the plug-in has no program called \"" + choice + "\"; its programs are " +
                             quotedList(names) + " (--list-programs shows them all)");
}

void checkSettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings) {
    for (const ParamSetting& setting : settings)
        if (setting.index >= plugin.numParams())
            throw std::runtime_error("--set " + std::to_string(setting.index) + ": the plug-in has " +
                                     std::to_string(plugin.numParams()) + " parameters (0 to " +
                                     std::to_string(plugin.numParams() - 1) + ")");
}

void applySettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings) {
    for (const ParamSetting& setting : settings) plugin.setParameter(setting.index, setting.value);
}

}  // namespace velmora::render
