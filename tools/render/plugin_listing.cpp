#include "tools/render/plugin_listing.h"

#include <stdexcept>
#include <vector>

#include "tools/render/default_plugin.h"
#include "tools/render/plugin_setup.h"

namespace velmora::render {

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
    if (options.listPrograms) {
        const std::vector<std::string> names = programNames(plugin);
        for (std::size_t p = 0; p < names.size(); ++p) std::fprintf(out, "%3zu  %s\n", p + 1, names[p].c_str());
    }
    if (options.listParams) {
        if (options.program) plugin.setProgram(findProgram(plugin, *options.program));
        for (int i = 0; i < plugin.numParams(); ++i) {
            const std::string label = plugin.parameterLabel(i);
            std::fprintf(out, "%5d  %-24s %-10s %g\n", i, plugin.parameterName(i).c_str(),
                         label.c_str(), double(plugin.parameter(i)));
        }
    }
}

}  // namespace velmora::render
