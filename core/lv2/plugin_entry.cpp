// The LV2 binary's entry point: the descriptor of Velmora's one plug-in.
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include "core/lv2/instance.h"
#include "core/lv2/state.h"
#include "core/lv2/uris.h"

namespace {

using velmora::lv2::Instance;

Instance* self(LV2_Handle h) { return static_cast<Instance*>(h); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features) {
    // A null instance goes back to the host as a failed instantiation; otherwise the handle is the
    // Instance pointer itself, which self() casts back in the later calls.
    return Instance::create(rate, features);
}

void connectPort(LV2_Handle h, uint32_t port, void* data) { self(h)->connect(port, data); }
void activate(LV2_Handle h) { self(h)->activate(); }
void run(LV2_Handle h, uint32_t frames) { self(h)->run(frames); }
void deactivate(LV2_Handle h) { self(h)->deactivate(); }
// The destructor also closes the plug-in object through effClose, so the handle is dead
// afterwards.
void cleanup(LV2_Handle h) { delete self(h); }

const void* extensionData(const char* uri) {
    // Static, because the host goes on using the pointer after this call returns.
    static const LV2_State_Interface state = {velmora::lv2::saveState, velmora::lv2::restoreState};
    if (__builtin_strcmp(uri, LV2_STATE__interface) == 0) return &state;
    return nullptr;
}

const LV2_Descriptor kDescriptor = {VELMORA_LV2_URI, instantiate, connectPort, activate, run,
                                    deactivate,      cleanup,     extensionData};

}  // namespace

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    // Hosts count the index up from 0 until they get null, so null at 1 ends the list.
    return index == 0 ? &kDescriptor : nullptr;
}
