#include "core/lv2/instance.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include "core/params/catalogue/layout.h"
#include "core/lv2/features.h"
#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"
#include "platform/services.h"

namespace velmora::lv2 {

namespace {

constexpr int kDefaultBlock = 4096;

// The host's largest block, from its options; the default without them.
int maxBlock(const LV2_Feature* const* features, LV2_URID_Map* map) {
    const auto* options = static_cast<const LV2_Options_Option*>(findFeature(features, LV2_OPTIONS__options));
    const LV2_URID maxKey = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID atomInt = map->map(map->handle, LV2_ATOM__Int);
    for (int i = 0; options && options[i].key; ++i)
        if (options[i].key == maxKey && options[i].type == atomInt && options[i].size == sizeof(int32_t)) {
            const int32_t n = *static_cast<const int32_t*>(options[i].value);
            if (n > 0 && n <= (1 << 20)) return n;
        }
    return kDefaultBlock;
}

// The descriptors as the catalogue defines them, and the port map made from them.
struct Catalogue {
    ParamDesc all[kNumParams];
    PortMap map;
};

const Catalogue& catalogue() {
    static Catalogue c;
    static const bool built = [] {
        describeAllParams(c.all);
        buildPortMap(c.all, c.map);
        return true;
    }();
    (void)built;
    return c;
}

// A row value that is part of the saved state though no port shows it: a sample's path,
// channel and loop, the note markers. Buttons that act (load) and the module windows go back
// to where they were.
bool stateBeyondThePorts(int index) {
    const Catalogue& c = catalogue();
    const int kind = c.all[index].kind;
    return index >= kRowFirst && c.map.portOf[index] < 0 && kind != kLoadButton && kind != kModuleWindow;
}

}  // namespace

Instance* Instance::create(double sampleRate, const LV2_Feature* const* features) {
    auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(findFeature(features, LV2_URID__map)));
    if (!map || !(sampleRate > 0)) return nullptr;
    Instance* self = new (std::nothrow) Instance;
    if (!self) return nullptr;
    self->urids_ = mapUrids(map);
    self->ports_ = catalogue().map;
    self->blockCapacity_ = maxBlock(features, map);

    vst::AEffect* effect = createEffectInstance(hostCallback, systemServices(), &SynthEditor::make);
    if (!effect) {
        delete self;
        return nullptr;
    }
    self->aeffect_ = effect;
    effect->user = self;
    self->effect_ = static_cast<SynthEffect*>(vst::AudioEffectX::fromAeffect(effect));
    self->effect_->setSampleRate(float(sampleRate));
    self->effect_->setBlockSize(self->blockCapacity_);
    self->time_.setSampleRate(sampleRate);
    for (int k = 0; k < self->ports_.count; ++k) {
        self->lastSeen_[k] = self->ports_.scale[k].toPort(self->effect_->getParameter(self->ports_.param[k]));
        self->fromPlugin_[k].store(0.0f, std::memory_order_relaxed);
        self->changed_[k].store(false, std::memory_order_relaxed);
    }

    self->hiddenValuesChanged();  // the values as they start
    connectBridge(self->bridge_, self);
    return self;
}

Instance::~Instance() {
    // The host gives up a VST instance with effClose, which deletes the object.
    if (aeffect_) aeffect_->dispatcher(aeffect_, vst::effClose, 0, 0, nullptr, 0);
}

void Instance::portsRestored() {
    hiddenValuesChanged();  // what the host restored is no news to it
    resync_.store(true, std::memory_order_release);
}

bool Instance::hiddenValuesChanged() {
    bool changed = false;
    for (int index = kRowFirst; index < kNumParams; ++index) {
        if (!stateBeyondThePorts(index)) continue;
        const float v = effect_->getParameter(index);
        float& seen = hiddenSeen_[index - kRowFirst];
        // Compared as bits: a NaN that stays is no change.
        if (memcmp(&v, &seen, sizeof v) == 0) continue;
        seen = v;
        changed = true;
    }
    return changed;
}

intptr_t Instance::hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt) {
    // Until the AEffect carries the instance (the plug-in object asks only for the version
    // while it is built), the other calls have no answer.
    Instance* self = effect ? static_cast<Instance*>(effect->user) : nullptr;
    switch (opcode) {
        case vst::audioMasterVersion: return vst::kVstVersion;
        case vst::audioMasterAutomate:
            // The plug-in set the parameter itself; the UI tells the host's port.
            if (self && index >= 0 && index < kNumParams) {
                const int port = self->ports_.portOf[index];
                if (port >= 0) {
                    self->fromPlugin_[port].store(self->ports_.scale[port].toPort(opt), std::memory_order_relaxed);
                    self->changed_[port].store(true, std::memory_order_release);
                } else if (index >= kRowFirst && self->effect_->onEditorThread() && self->hiddenValuesChanged()) {
                    self->midiOut_.stateChanged();
                }
            }
            return 0;
        case vst::audioMasterUpdateDisplay:
            // The editor loaded a program (its menu): every port gets the value it plays now,
            // and what no port shows is news to the host's state.
            if (self && self->effect_->onEditorThread()) {
                for (int k = 0; k < self->ports_.count; ++k) {
                    const float port = self->ports_.scale[k].toPort(self->effect_->getParameter(self->ports_.param[k]));
                    self->fromPlugin_[k].store(port, std::memory_order_relaxed);
                    self->changed_[k].store(true, std::memory_order_release);
                }
                if (self->hiddenValuesChanged()) self->midiOut_.stateChanged();
                return 1;
            }
            return 0;
        case vst::audioMasterProcessEvents:
            // The editor's MIDI for the host, to the output port. The queue takes one sender:
            // the editor's thread, the only one that sends.
            if (self && ptr && self->effect_->onEditorThread()) {
                const auto* list = static_cast<const vst::VstEvents*>(ptr);
                for (int32_t i = 0; i < list->numEvents; ++i) {
                    const vst::VstEvent* e = list->events[i];
                    if (!e || e->type != vst::kVstMidiType) continue;
                    const auto* m = reinterpret_cast<const vst::VstMidiEvent*>(e);
                    self->midiOut_.send(uint8_t(m->midiData[0]), uint8_t(m->midiData[1]), uint8_t(m->midiData[2]));
                }
                return 1;
            }
            return 0;
        case vst::audioMasterWantMidi: return 1;
        case vst::audioMasterGetTime: return self ? reinterpret_cast<intptr_t>(&self->time_.info()) : 0;
        case vst::audioMasterGetSampleRate: return self ? intptr_t(self->time_.info().sampleRate) : 0;
        case vst::audioMasterGetBlockSize: return self ? self->blockCapacity_ : 0;
        default: return 0;
    }
}

int Instance::nextChange(int from, float* value) {
    for (int k = from < 0 ? 0 : from; k < ports_.count; ++k)
        if (changed_[k].exchange(false, std::memory_order_acquire)) {
            *value = fromPlugin_[k].load(std::memory_order_relaxed);
            return k;
        }
    return -1;
}

void Instance::connect(uint32_t port, void* data) {
    if (port == kEventsPort) {
        events_ = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port == uint32_t(ports_.midiOutPort())) {
        midiOutPort_ = static_cast<LV2_Atom_Sequence*>(data);
    } else if (port == kLeftPort) {
        left_ = static_cast<float*>(data);
    } else if (port == kRightPort) {
        right_ = static_cast<float*>(data);
    } else if (port >= uint32_t(kFirstControlPort) && port < uint32_t(kFirstControlPort + ports_.count)) {
        controls_[port - kFirstControlPort] = static_cast<const float*>(data);
    }
}

void Instance::activate() { effect_->resume(); }

void Instance::deactivate() { effect_->suspend(); }

// A port the host changed reaches the plug-in as a host's parameter change would. Only
// changes count, so a port that still shows the value the plug-in started with (or that the
// plug-in set itself and the host repeats) leaves the parameter exactly as it is.
void Instance::applyPorts() {
    const bool resync = resync_.exchange(false, std::memory_order_acquire);
    for (int k = 0; k < ports_.count; ++k) {
        if (!controls_[k]) continue;
        const float x = *controls_[k];
        if (resync) lastSeen_[k] = x;
        if (x == lastSeen_[k]) continue;
        lastSeen_[k] = x;
        if (x != x) continue;  // NaN: keep what the parameter holds
        const int index = ports_.param[k];
        const PortScale& scale = ports_.scale[k];
        if (scale.toPort(effect_->getParameter(index)) == x) continue;
        effect_->setParameter(index, scale.fromPort(x));
    }
}

void Instance::render(float* left, float* right, int frames) {
    float* outputs[2] = {left, right};
    effect_->processReplacing(nullptr, outputs, frames);
}

void Instance::run(uint32_t frames) {
    midiOut_.write(midiOutPort_, urids_.out);
    applyPorts();
    time_.read(events_, urids_.time);
    bool more = midiFromSequence(events_, urids_.midiEvent, midi_);
    if (!left_ || !right_ || frames == 0) return;
    Engine& engine = effect_->engine();
    if (int(frames) <= blockCapacity_) {
        engine.processEvents(midi_.events, midi_.count);
        // The rest of a longer sequence counts only where it ends notes, so that none hangs.
        for (int skip = midi_.count; more; skip += slice_.count) {
            more = midiFromSequence(events_, urids_.midiEvent, slice_, skip);
            engine.processNoteEnds(slice_.events, slice_.count);
        }
        render(left_, right_, int(frames));
        time_.advance(int(frames));
        return;
    }
    // A block beyond the promised length goes through in pieces the engine has room for, each
    // with its events at their frames within it.
    int next = 0;
    for (int start = 0; start < int(frames); start += blockCapacity_) {
        const int n = std::min(blockCapacity_, int(frames) - start);
        slice_.count = 0;
        for (; next < midi_.count && midi_.events[next].frame < start + n; ++next) {
            MidiEvent e = midi_.events[next];
            e.frame = e.frame > start ? e.frame - start : 0;
            slice_.events[slice_.count++] = e;
        }
        engine.processEvents(slice_.events, slice_.count);
        render(left_ + start, right_ + start, n);
        time_.advance(n);
    }
}

}  // namespace velmora::lv2
