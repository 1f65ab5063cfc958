/*
 * Prints a plug-in's programs and parameters from an instance of its own, which lasts only for the
 * listing. The bank is applied before either list, so both show its contents. Parameter values are
 * read last, after the program, preset and settings have taken effect.
 */
#include "tools/render/plugin_listing.h"

#include <stdexcept>
#include <vector>

#include "tools/render/default_plugin.h"
#include "tools/render/param_table.h"
#include "tools/render/plugin_setup.h"
#include "tools/render/preset_loading.h"

namespace velmora::render {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of spaces alone has to leave here, as substr() would throw for a start of npos. For "
    // -6.0 " the first and last positions are 2 and 5, which gives four characters.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string pluginPathOf(const Options& options) {
    return options.pluginPath.empty() ? defaultPluginPath() : options.pluginPath;
}

void loadPlugin(vsthost::Plugin& plugin, const std::string& path) {
    if (!plugin.load(path)) throw std::runtime_error(plugin.error());
    if (plugin.numOutputs() < 1) throw std::runtime_error(path + " has no audio outputs");
}

void listPlugin(const Options& options, std::FILE* out) {
    vsthost::Plugin plugin;
    loadPlugin(plugin, pluginPathOf(options));
    plugin.start(options.sampleRate, options.blockSize);
    checkPresetFiles(plugin, options);
    applyBankFile(plugin, options);
    if (options.listPrograms) {
        const std::vector<std::string> names = programNames(plugin);
        for (std::size_t p = 0; p < names.size(); ++p) std::fprintf(out, "%3zu  %s\n", p + 1, names[p].c_str());
    }
    if (options.listParams) {
        const ParamTable params(plugin);
        const std::vector<ParamSetting> settings = resolveSettings(params, options.settings);
        // Order matters: the preset goes into the program just chosen, and the settings come last
        // so that they override its values.
        if (options.program) plugin.setProgram(findProgram(plugin, *options.program));
        applyPresetFile(plugin, options);
        applySettings(plugin, settings);
        for (int i = 0; i < params.size(); ++i) {
            const ParamInfo& info = params.at(i);
            // Skipped parameters leave gaps in the numbering, so a printed number is still the
            // index that --set takes.
            if (!info.everyday && !options.listAll) continue;
            std::string value = trimmed(plugin.parameterDisplay(i));
            if (const std::string label = trimmed(plugin.parameterLabel(i)); !label.empty()) value += " " + label;
            std::fprintf(out, "%5d  %-34s %s\n", i, info.name.c_str(), value.c_str());
        }
    }
}

}  // namespace velmora::render
