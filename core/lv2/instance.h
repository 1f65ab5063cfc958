// One LV2 instance: the plug-in object the VST entry creates, driven from LV2 ports. The
// plug-in object asks its host through the audioMaster callback; the instance answers those
// calls from LV2 data (tempo and transport from time:Position, automation kept for the UI).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include "core/lv2/editor_bridge.h"
#include "core/lv2/midi_events.h"
#include "core/lv2/midi_out.h"
#include "core/lv2/port_map.h"
#include "core/lv2/time_position.h"
#include "core/lv2/urids.h"

namespace velmora {
class SynthEffect;
}

namespace velmora::lv2 {

constexpr size_t kMaxTextInState = 192 * 1024;

class Instance {
public:
    // Null when the host lacks urid:map or the plug-in object cannot be made.
    static Instance* create(double sampleRate, const LV2_Feature* const* features);
    ~Instance();

    void connect(uint32_t port, void* data);
    void activate();
    void deactivate();
    void run(uint32_t frames);

    SynthEffect& effect() { return *effect_; }
    const Urids& urids() const { return urids_; }
    // After a restore the parameters hold the song's values; the ports' values as the host
    // then holds them are taken as seen, not applied (a port can lag behind a value that a
    // MIDI controller set while no UI was open to tell the host).
    void portsRestored();
    // The next control port from `from` on whose parameter the plug-in changed since it was
    // last asked, with its port value; -1 when none is left (the UI's thread).
    int nextChange(int from, float* value);
    // Room for the controller map's text while the state is saved (the host's thread for it).
    char* stateText() { return stateText_; }

private:
    Instance() = default;
    static intptr_t hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);
    void applyPorts();
    // Takes the row values that are no ports (a row's sample, its loop) as seen; true when
    // any differs from those seen last. A change the editor made there is one the host
    // cannot know from its ports.
    bool hiddenValuesChanged();
    void render(float* left, float* right, int frames);

    // First, so that the instance-access pointer (the instance) is also the bridge's address.
    EditorBridge bridge_;
    SynthEffect* effect_ = nullptr;
    vst::AEffect* aeffect_ = nullptr;
    Urids urids_{};
    PortMap ports_;
    const LV2_Atom_Sequence* events_ = nullptr;
    LV2_Atom_Sequence* midiOutPort_ = nullptr;
    MidiOut midiOut_;
    float* left_ = nullptr;
    float* right_ = nullptr;
    const float* controls_[kMaxControlPorts] = {};
    float lastSeen_[kMaxControlPorts] = {};
    int blockCapacity_ = 4096;
    MidiBlock midi_;
    MidiBlock slice_;
    TimePosition time_;
    // Values the plug-in set itself, waiting for the UI to write them to the host's ports.
    std::atomic<float> fromPlugin_[kMaxControlPorts];
    std::atomic<bool> changed_[kMaxControlPorts];
    std::atomic<bool> resync_{false};
    float hiddenSeen_[kNumParams - kRowFirst] = {};
    char stateText_[kMaxTextInState] = {};
};

}  // namespace velmora::lv2
