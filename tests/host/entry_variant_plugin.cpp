// Plug-in binaries that differ only in how their entry point behaves, chosen
// at build time with ENTRY_KIND, for the host's loading tests.
#include "host/vst_abi.h"

using namespace vsthost;

#define ENTRY_NONE 0         // exports no entry at all
#define ENTRY_NULL_EFFECT 1  // VSTPluginMain returns null
#define ENTRY_BAD_MAGIC 2    // VSTPluginMain returns something that is not an AEffect
#define ENTRY_MAIN_ONLY 3    // only the old "main" entry, returning a working effect

#if ENTRY_KIND == ENTRY_NONE

extern "C" __attribute__((visibility("default"))) int notAPlugin() { return 0; }

#else

namespace {

[[maybe_unused]] AEffect effect{};

[[maybe_unused]] intptr_t dispatcher(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

AEffect* entry(HostCallback) {
#if ENTRY_KIND == ENTRY_NULL_EFFECT
    return nullptr;
#elif ENTRY_KIND == ENTRY_BAD_MAGIC
    effect.magic = fourCC('N', 'o', 'p', 'e');
    return &effect;
#else
    effect.magic = kEffectMagic;
    effect.dispatcher = &dispatcher;
    effect.uniqueID = fourCC('M', 'a', 'i', 'n');
    return &effect;
#endif
}

}  // namespace

#if ENTRY_KIND == ENTRY_MAIN_ONLY
// "main" cannot be declared with this signature by name in C++; the
// assembler label gives the symbol its name instead.
extern "C" __attribute__((visibility("default"))) AEffect* legacyEntry(HostCallback host)
    __asm__("main");
extern "C" AEffect* legacyEntry(HostCallback host) { return entry(host); }
#else
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(HostCallback host) {
    return entry(host);
}
#endif

#endif
