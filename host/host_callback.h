// The one host callback every loaded plug-in is given, and how it finds the
// HostContext that should answer.
//
// A plug-in may call back before its entry function has even returned its
// AEffect (typically audioMasterVersion with a null effect), so during the
// entry call the calling thread's "loading" context answers. Afterwards the
// AEffect pointer is looked up in a registry. The host never stores anything
// in the plug-in's own AEffect fields.
#pragma once

#include "host/vst_abi.h"

namespace vsthost {

class HostContext;

// The function handed to VSTPluginMain.
intptr_t hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt);

// Makes `context` answer calls that arrive on this thread for effects not
// yet registered, for as long as the scope lives (the entry call).
class EntryScope {
public:
    explicit EntryScope(HostContext& context);
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

private:
    HostContext* previous_;
};

// Registry of live effects. Unregister only after effClose has returned, so
// that calls made while closing are still answered.
void registerEffect(const AEffect* effect, HostContext& context);
void unregisterEffect(const AEffect* effect);

}  // namespace vsthost
