/*
 * Turns the program and parameter choices typed on the command line into calls on the plug-in, and
 * refuses with UsageError those it cannot follow. findProgram() and resolveSettings() try a choice
 * as a number first and as a name when it is not wholly one. Settings are resolved and
 * range-checked before applySettings() sends them, so a bad value is found before any setting is
 * sent. silenceReason() reads the plug-in's live parameters, so it answers for the program and
 * settings in force at that moment.
 */
#include "tools/render/plugin_setup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/params/modules/signal_module.h"
#include "core/params/param_map.h"
#include "core/base/value_math.h"

namespace velmora::render {

namespace {

// The size check comes first because std::equal reads as many characters from b as a has. Taking
// unsigned char keeps bytes above 127 from reaching std::tolower as negative values, which it does
// not accept.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Nine names give the first eight and then ", ..."; no names give an empty text.
std::string quotedList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 8;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) list += (i ? ", \"" : "\"") + names[i] + "\"";
    if (names.size() > kShown) list += ", ...";
    return list;
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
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
    // Naming by switching has moved the plug-in to another program, so the one found at the start
    // is put back.
    if (switched) plugin.setProgram(current);
    return names;
}

int findProgram(vsthost::Plugin& plugin, const std::string& choice) {
    const int count = plugin.numPrograms();
    int number = 0;
    const char* end = choice.data() + choice.size();
    // The ptr == end test makes "3" a number but leaves "3rd" to the name search. A number too
    // large for int also goes on as a name, while "0" and "-1" are numbers and are refused below.
    if (auto [ptr, error] = std::from_chars(choice.data(), end, number); error == std::errc() && ptr == end) {
        if (number < 1 || number > count)
            throw UsageError("there is no program " + choice + ": the plug-in has " + std::to_string(count) +
                                     (count == 1 ? " program (1)" : " programs (1 to " + std::to_string(count) + ")"));
        return number - 1;
    }
    const std::vector<std::string> names = programNames(plugin);
    for (int p = 0; p < count; ++p)
        if (names[p] == choice) return p;
    // A second pass, so an exact match further down wins: with programs "BASS" and "Bass", the
    // choice "Bass" returns 1 while "bass" returns 0.
    for (int p = 0; p < count; ++p)
        if (sameIgnoringCase(names[p], choice)) return p;
    throw UsageError("the plug-in has no program called \"" + choice + "\"; its programs are " +
                             quotedList(names) + " (--list-programs shows them all)");
}

std::vector<ParamSetting> resolveSettings(const ParamTable& params, const std::vector<ParamSetting>& settings) {
    std::vector<ParamSetting> resolved = settings;
    for (ParamSetting& setting : resolved) {
        const std::string& target = setting.target;
        const std::string quoted = "--set \"" + target + "\"";
        int index = -1;
        const char* end = target.data() + target.size();
        if (auto [ptr, error] = std::from_chars(target.data(), end, index); error == std::errc() && ptr == end) {
            if (index < 0 || index >= params.size())
                throw UsageError(quoted + ": the plug-in has " + std::to_string(params.size()) + " parameters (0 to " +
                                 std::to_string(params.size() - 1) + ")");
        } else if (std::optional<int> found = params.find(target)) {
            index = *found;
        } else {
            throw UsageError(quoted + ": the plug-in has no parameter of that name (--list-params shows them)");
        }
        setting.index = index;
        const ParamInfo& info = params.at(index);
        const double v = setting.value;
        if (info.anyNumber) continue;
        if (info.menuEntries > 0) {
            // A menu of 4 entries takes 0 up to but not including 4, so 3 passes and 4 is refused.
            if (v < 0 || v >= info.menuEntries)
                throw UsageError(quoted + ": \"" + info.name + "\" is a menu of " + std::to_string(info.menuEntries) +
                                 " entries, numbered 0 to " + std::to_string(info.menuEntries - 1) + ", not " +
                                 numberText(v));
        } else if (v < 0 || v > 1) {
            throw UsageError(quoted + ": the value runs from 0 to 1, not " + numberText(v));
        }
    }
    return resolved;
}

// Needs settings that resolveSettings() has returned, as it uses their index unchecked. They go in
// list order, so the later of two settings for one parameter is the one left.
void applySettings(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings) {
    for (const ParamSetting& setting : settings) plugin.setParameter(setting.index, float(setting.value));
}

std::string silenceReason(vsthost::Plugin& plugin, const ParamTable& params) {
    if (!params.fromCatalogue()) return "";
    // The signal module plays type truncToInt(value * 4); type 0 is off.
    bool anyRowPlays = false;
    // A value of 0.2 gives 0.8, cut to 0, which is off; 0.25 gives 1, which plays.
    for (int row = 0; row < kNumRows; ++row)
        if (truncToInt(plugin.parameter(rowParamIndex(row, rowlocal::kSignalType)) * 4) != kSignalOff) anyRowPlays = true;
    if (!anyRowPlays)
        return "the signal type of all three rows is off (--set \"row 1 signal type=0.5\" plays a saw, for example)";
    if (plugin.parameter(kGlobalFirst + globallocal::kVolume) <= 0.0f) return "its volume is at 0 (--set volume=1)";
    return "";
}

}  // namespace velmora::render
