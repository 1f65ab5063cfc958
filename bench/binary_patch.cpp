#include "bench/binary_patch.h"

#include <memory>
#include <vector>

#include "bench/patches.h"
#include "core/params/param_map.h"

namespace velmora::bench {

bool applyPatch(vsthost::Plugin& plugin, BenchPatch patch, std::string& error) {
    if (plugin.uniqueId() != kUniqueId || plugin.numParams() != kNumParams || plugin.numPrograms() != kNumPrograms) {
        error = plugin.path() + " is not the Velmora this bench was built with";
        return false;
    }
    int program = 0;
    std::vector<float> values(kNumParams);
    {
        // The instance is large; it lives only while its values are read.
        auto reference = std::make_unique<BenchSynth>();
        switch (patch) {
            case BenchPatch::Full: loadFullPatch(*reference); break;
            case BenchPatch::FirstFactory: reference->setProgram(0); break;
            case BenchPatch::Tail: loadTailPatch(*reference); break;
        }
        program = reference->synth().getProgram();
        for (int i = 0; i < kNumParams; ++i) values[i] = reference->synth().getParameter(i);
    }
    plugin.setProgram(program);
    // A parameter that moves another (a menu that resets its dependants) is caught by the next pass.
    for (int pass = 0; pass < 3; ++pass) {
        int changed = 0;
        for (int i = 0; i < kNumParams; ++i)
            if (plugin.parameter(i) != values[i]) {
                plugin.setParameter(i, values[i]);
                ++changed;
            }
        if (changed == 0) return true;
    }
    error = plugin.path() + " does not take the benchmark patch's parameter values";
    return false;
}

}  // namespace velmora::bench
