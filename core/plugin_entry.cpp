// The binary's entry points. Hosts look for VSTPluginMain; older ones for main. Both give the
// AEffect of a new instance, or null.
#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"
#include "platform/services.h"

#if defined(_WIN32)
// The DLL's module-definition file exports this function under both names.
#define VELMORA_EXPORT extern "C"
#else
#define VELMORA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VELMORA_EXPORT vst::AEffect* VSTPluginMain(vst::AudioMasterCallback master) {
    return velmora::createEffectInstance(master, velmora::systemServices(), &velmora::SynthEditor::make);
}

#if !defined(_WIN32)
// Exported under the symbol name "main" without declaring a C++ main().
VELMORA_EXPORT vst::AEffect* velmoraLegacyMain(vst::AudioMasterCallback master) __asm__("main");
vst::AEffect* velmoraLegacyMain(vst::AudioMasterCallback master) { return VSTPluginMain(master); }
#endif
