// Loading, unloading and the lifecycle calls.
#include "host/plugin.h"

#include "host/host_callback.h"

#include <cstdio>

namespace vsthost {

namespace {

// The cast to unsigned prints a negative value as its eight-digit bit pattern; with prefix and
// terminator that is 11 bytes, within the buffer.
std::string hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

Plugin::Plugin() = default;

Plugin::~Plugin() { unload(); }

bool Plugin::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

bool Plugin::load(const std::string& path) {
    // Also resets the lifecycle flags. host_ is left alone, so its settings and records carry over
    // from one plug-in to the next.
    unload();
    error_.clear();
    path_ = path;

    std::string reason;
    if (!library_.open(path, reason)) return fail("cannot load " + path + ": " + reason);

    auto entry = reinterpret_cast<PluginEntryProc>(library_.symbol("VSTPluginMain"));
    if (entry == nullptr) entry = reinterpret_cast<PluginEntryProc>(library_.symbol("main"));
    if (entry == nullptr) {
        library_.close();
        return fail(path + " exports neither VSTPluginMain nor main");
    }

    AEffect* effect = nullptr;
    {
        // Covers just the entry call, when the effect is not yet in the registry and the callback
        // can find host_ only through this thread.
        EntryScope scope(host_);
        effect = entry(&hostCallback);
    }
    if (effect == nullptr) {
        library_.close();
        return fail(path + ": the entry function returned no effect");
    }
    // The magic is copied out first because the effect may live in the library's own memory, which
    // is gone after close() when the message is built.
    if (const int32_t magic = effect->magic; magic != kEffectMagic) {
        // Not an AEffect we can talk to, so there is nothing to close.
        library_.close();
        return fail(path + ": bad effect magic " + hex(magic) + " (expected " +
                    hex(kEffectMagic) + ")");
    }
    if (effect->dispatcher == nullptr) {
        library_.close();
        return fail(path + ": the effect has no dispatcher");
    }

    // Registered only after every check has passed, so the failure paths above have nothing to
    // unregister.
    registerEffect(effect, host_);
    effect_ = effect;
    return true;
}

void Plugin::unload() {
    if (effect_ != nullptr) {
        // The teardown order matters: the editor closes and processing stops while the effect is
        // still open, and effClose comes last. After that the effect may be freed, so its pointer
        // serves only as a registry key.
        if (editorOpen_) closeEditor();
        stop();
        effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        unregisterEffect(effect_);
        effect_ = nullptr;
    }
    opened_ = false;
    resumed_ = false;
    processing_ = false;
    editorOpen_ = false;
    // Must come after the dispatcher calls above, whose code lives in this library.
    library_.close();
}

int32_t Plugin::uniqueId() const { return effect_ ? effect_->uniqueID : 0; }
int32_t Plugin::version() const { return effect_ ? effect_->version : 0; }
int32_t Plugin::numPrograms() const { return effect_ ? effect_->numPrograms : 0; }
int32_t Plugin::numParams() const { return effect_ ? effect_->numParams : 0; }
int32_t Plugin::numInputs() const { return effect_ ? effect_->numInputs : 0; }
int32_t Plugin::numOutputs() const { return effect_ ? effect_->numOutputs : 0; }
int32_t Plugin::flags() const { return effect_ ? effect_->flags : 0; }
int32_t Plugin::initialDelay() const { return effect_ ? effect_->initialDelay : 0; }

intptr_t Plugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    if (effect_ == nullptr) return 0;
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void Plugin::open() {
    // effOpen goes out at most once per load, since only unload clears opened_.
    if (effect_ == nullptr || opened_) return;
    dispatch(effOpen);
    opened_ = true;
}

void Plugin::setSampleRate(double rate) {
    // The host's answer changes first, so a plug-in that asks for the rate while handling
    // effSetSampleRate already gets the new one. With nothing loaded, the setting is still stored
    // for a later load.
    host_.setSampleRate(rate);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void Plugin::setBlockSize(int32_t frames) {
    host_.setBlockSize(frames);
    dispatch(effSetBlockSize, 0, frames);
}

void Plugin::resume() {
    if (effect_ == nullptr) return;
    dispatch(effMainsChanged, 0, 1);
    resumed_ = true;
}

void Plugin::suspend() {
    if (effect_ == nullptr) return;
    dispatch(effMainsChanged, 0, 0);
    resumed_ = false;
}

void Plugin::startProcess() {
    if (effect_ == nullptr) return;
    dispatch(effStartProcess);
    processing_ = true;
}

void Plugin::stopProcess() {
    if (effect_ == nullptr) return;
    dispatch(effStopProcess);
    processing_ = false;
}

void Plugin::start(double sampleRate, int32_t blockSize) {
    if (effect_ == nullptr) return;
    open();
    // A running plug-in is stopped and suspended first, so the rate and block size change while it
    // is off. This makes start usable again with new settings without a prior stop.
    if (processing_) stopProcess();
    if (resumed_) suspend();
    setSampleRate(sampleRate);
    setBlockSize(blockSize);
    resume();
    startProcess();
}

void Plugin::stop() {
    // Undoes start in reverse order. The effect stays open, so a later start does not send effOpen
    // again.
    if (processing_) stopProcess();
    if (resumed_) suspend();
}

}  // namespace vsthost
