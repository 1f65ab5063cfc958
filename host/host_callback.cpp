/*
 * Routes each callback to the HostContext registered for its effect, or else to the context whose
 * entry call is running on this thread. The registry is shared by all threads behind one mutex,
 * while the loading context is per thread.
 */
#include "host/host_callback.h"

#include "host/host_context.h"

#include <mutex>
#include <unordered_map>

namespace vsthost {

namespace {

thread_local HostContext* loadingContext = nullptr;

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<const AEffect*, HostContext*>& registry() {
    static std::unordered_map<const AEffect*, HostContext*> map;
    return map;
}

// The lock is released on return, so the context answers without holding it and a slow answer does
// not block other lookups.
HostContext* findContext(const AEffect* effect) {
    if (effect != nullptr) {
        std::lock_guard lock(registryMutex());
        auto found = registry().find(effect);
        if (found != registry().end()) return found->second;
    }
    // Null unless an EntryScope is alive on this thread.
    return loadingContext;
}

}  // namespace

intptr_t hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                      float opt) {
    if (HostContext* context = findContext(effect)) {
        return context->answer(effect, opcode, index, value, ptr, opt);
    }
    // A call from an effect this host does not know (for instance from a
    // plug-in thread after unloading has begun): only the version is safe.
    return opcode == audioMasterVersion ? kHostVstVersion : 0;
}

// The previous context is kept so that nested scopes restore it in reverse order.
EntryScope::EntryScope(HostContext& context) : previous_(loadingContext) {
    loadingContext = &context;
}

EntryScope::~EntryScope() { loadingContext = previous_; }

void registerEffect(const AEffect* effect, HostContext& context) {
    std::lock_guard lock(registryMutex());
    registry()[effect] = &context;
}

void unregisterEffect(const AEffect* effect) {
    std::lock_guard lock(registryMutex());
    registry().erase(effect);
}

}  // namespace vsthost
