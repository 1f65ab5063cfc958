/*
 * Hosts one LV2 plug-in through lilv, without an audio device. Host reads the bundle and finds the
 * plug-in; Instance connects the plug-in's ports to buffers it owns. For a run, render or run
 * fills the event buffer, and runOnce then calls the plug-in and gathers the messages it wrote.
 * Host and instances share one URID table, so a type number means the same on both sides. An
 * Instance keeps a reference to its Host and must be destroyed first.
 */
#include "tests/lv2/lilv_host.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cstring>

namespace velmora::lv2test {

UridTable::UridTable() {
    // The C callbacks get the table back through this handle, so a UridTable must stay at its
    // address once its features are handed out.
    map_.handle = this;
    map_.map = [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridTable*>(h)->map(uri); };
    unmap_.handle = this;
    unmap_.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID u) { return static_cast<UridTable*>(h)->unmap(u); };
}

// A URID is the string's index plus one: the first URI gets 1, and 0 stays free as LV2's "no
// URID". Mapping the same URI again returns the same number.
LV2_URID UridTable::map(const char* uri) {
    for (size_t i = 0; i < uris_.size(); ++i)
        if (uris_[i] == uri) return LV2_URID(i + 1);
    uris_.emplace_back(uri);
    return LV2_URID(uris_.size());
}

const char* UridTable::unmap(LV2_URID urid) const {
    return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1].c_str() : nullptr;
}

Host::Host(const std::string& bundleFolder) {
    world_ = lilv_world_new();
    lilv_world_load_specifications(world_);
    lilv_world_load_plugin_classes(world_);
    std::string uri = "file://" + bundleFolder;
    // lilv wants a bundle URI to end in a slash, as it names a folder.
    if (uri.back() != '/') uri += '/';
    LilvNode* bundle = lilv_new_uri(world_, uri.c_str());
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
    LilvNode* velmora = lilv_new_uri(world_, "urn:morvex:velmora");
    // Null if the bundle holds no such plug-in. The pointer belongs to the world and is gone once
    // the world is freed.
    plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), velmora);
    lilv_node_free(velmora);
    mapFeature_ = {LV2_URID__map, urids_.mapFeature()};
    unmapFeature_ = {LV2_URID__unmap, urids_.unmapFeature()};
    features_[0] = &mapFeature_;
    features_[1] = &unmapFeature_;
    features_[2] = nullptr;
}

Host::~Host() { lilv_world_free(world_); }

Instance::Instance(Host& host) : host_(host) {
    // Either early return leaves instance_ null, which ok() reports and the destructor checks.
    if (!host.plugin()) return;
    instance_ = lilv_plugin_instantiate(host.plugin(), kRate, host.features());
    if (!instance_) return;
    state_ = static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(instance_, LV2_STATE__interface));
    const uint32_t ports = lilv_plugin_get_num_ports(host.plugin());
    std::vector<float> defaults(ports);
    lilv_plugin_get_port_ranges_float(host.plugin(), nullptr, nullptr, defaults.data());
    // One slot per port, audio ports included, so a port index is also the index here. The plug-in
    // keeps pointers into this vector, so it must not be resized after the ports are connected.
    controls_ = defaults;
    events_.assign(8192, 0);
    output_.assign(8192, 0);
    left_.assign(kLargestBlock, 0.0f);
    right_.assign(kLargestBlock, 0.0f);
    LilvNode* audio = lilv_new_uri(host.world(), LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(host.world(), LV2_CORE__ControlPort);
    LilvNode* output = lilv_new_uri(host.world(), LV2_CORE__OutputPort);
    int audioOuts = 0;
    // The order of the tests matters: an audio output is also an output port, so it must be caught
    // before the plain output test, which takes the port as the event output.
    for (uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(host.plugin(), p);
        portOf_[lilv_node_as_string(lilv_port_get_symbol(host.plugin(), port))] = int(p);
        if (lilv_port_is_a(host.plugin(), port, control)) {
            lilv_instance_connect_port(instance_, p, &controls_[p]);
        } else if (lilv_port_is_a(host.plugin(), port, audio) && lilv_port_is_a(host.plugin(), port, output)) {
            lilv_instance_connect_port(instance_, p, audioOuts++ == 0 ? left_.data() : right_.data());
        } else if (lilv_port_is_a(host.plugin(), port, output)) {
            outputPort_ = int(p);
            lilv_instance_connect_port(instance_, p, output_.data());
        } else {
            lilv_instance_connect_port(instance_, p, events_.data());
        }
    }
    lilv_node_free(audio);
    lilv_node_free(control);
    lilv_node_free(output);
    lilv_instance_activate(instance_);
}

Instance::~Instance() {
    if (!instance_) return;
    lilv_instance_deactivate(instance_);
    lilv_instance_free(instance_);
}

// The plug-in reads this very float, so a change counts from the next run. An unknown symbol
// throws std::out_of_range.
float& Instance::control(const std::string& symbol) { return controls_.at(size_t(portOf_.at(symbol))); }

std::vector<float> Instance::render(int frames, const std::vector<Note>& notes, int block) {
    std::vector<float> out;
    out.reserve(size_t(frames) * 2);
    UridTable& u = host_.urids();
    const LV2_URID sequenceType = u.map(LV2_ATOM__Sequence), midiType = u.map(LV2_MIDI__MidiEvent);
    for (int start = 0; start < frames; start += block) {
        // The last block takes what is left: 10000 frames in blocks of 4096 give 4096, 4096 and
        // 1808.
        const int n = std::min({block, kLargestBlock, frames - start});
        auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(events_.data());
        seq->atom.type = sequenceType;
        // An empty sequence still counts its body header. Resetting the size for each block keeps
        // the previous block's events from playing again.
        seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
        seq->body.unit = 0;
        seq->body.pad = 0;
        for (const Note& note : notes) {
            // Events keep the order of the list and are not sorted by frame, so a caller can send
            // them out of order.
            if (note.frame < start || note.frame >= start + n) continue;
            struct {
                LV2_Atom_Event event;
                uint8_t bytes[8];
            } e{};
            // Event times count from the block's start: with blocks of 4096, a note at frame 4100
            // goes into the second block at frame 4.
            e.event.time.frames = note.frame - start;
            e.event.body.type = midiType;
            e.event.body.size = 3;
            e.bytes[0] = uint8_t(note.status ? note.status : note.velocity ? 0x90 : 0x80);
            e.bytes[1] = uint8_t(note.key);
            // Only a key up gets the release velocity 64: key 60 with velocity 0 becomes 0x80, 60,
            // 64. With a status byte, a zero goes through as it is.
            e.bytes[2] = uint8_t(note.velocity || note.status ? note.velocity : 64);
            lv2_atom_sequence_append_event(seq, uint32_t(events_.size() * 8), &e.event);
        }
        runOnce(uint32_t(n));
        for (int i = 0; i < n; ++i) {
            out.push_back(left_[size_t(i)]);
            out.push_back(right_[size_t(i)]);
        }
    }
    return out;
}

// The host's part of a run: the output's room before, what the plug-in wrote there after.
void Instance::runOnce(uint32_t frames) {
    UridTable& u = host_.urids();
    auto* out = reinterpret_cast<LV2_Atom_Sequence*>(output_.data());
    // The plug-in learns its room from a Chunk atom of that size, here 65536 - 8 = 65528 bytes.
    // This must be set anew before each run, as the plug-in overwrites the header.
    out->atom.type = u.map(LV2_ATOM__Chunk);
    out->atom.size = uint32_t(output_.size() * 8 - sizeof(LV2_Atom));
    lilv_instance_run(instance_, frames);
    if (outputPort_ < 0 || out->atom.type != u.map(LV2_ATOM__Sequence)) return;
    const LV2_URID midiType = u.map(LV2_MIDI__MidiEvent), objectType = u.map(LV2_ATOM__Object);
    LV2_ATOM_SEQUENCE_FOREACH(out, ev) {
        const auto* body = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&ev->body));
        if (ev->body.type == midiType) {
            // Copied, because the next run reuses the buffer.
            midiOut_.emplace_back(body, body + ev->body.size);
        } else if (ev->body.type == objectType &&
                   reinterpret_cast<const LV2_Atom_Object*>(&ev->body)->body.otype == u.map(LV2_STATE__StateChanged)) {
            ++stateChanges_;
        }
    }
}

// Empties the event buffer first, or the last block's notes would play again. The audio buffers
// limit frames to kLargestBlock.
void Instance::run(int frames) {
    auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(events_.data());
    seq->atom.type = host_.urids().map(LV2_ATOM__Sequence);
    seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
    runOnce(uint32_t(frames));
}

StoredState Instance::save() {
    StoredState state;
    auto store = [](LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                    uint32_t) -> LV2_State_Status {
        StoredValue& v = (*static_cast<StoredState*>(h))[key];
        v.type = type;
        v.bytes.assign(static_cast<const char*>(value), static_cast<const char*>(value) + size);
        return LV2_STATE_SUCCESS;
    };
    // Without a state interface the result is an empty map.
    if (state_) state_->save(lilv_instance_get_handle(instance_), store, &state, LV2_STATE_IS_POD, host_.features());
    return state;
}

LV2_State_Status Instance::restore(const StoredState& state, const LV2_Feature* const* features) {
    auto retrieve = [](LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type,
                       uint32_t* flags) -> const void* {
        const auto& s = *static_cast<const StoredState*>(h);
        auto it = s.find(key);
        if (it == s.end()) return nullptr;
        *size = it->second.bytes.size();
        *type = it->second.type;
        *flags = LV2_STATE_IS_POD;
        // Points into the caller's state without a copy, so that state must stay unchanged during
        // the restore.
        return it->second.bytes.data();
    };
    return state_ ? state_->restore(lilv_instance_get_handle(instance_), retrieve,
                                    const_cast<StoredState*>(&state), 0, features ? features : host_.features())
                  : LV2_STATE_ERR_NO_FEATURE;
}

const void* Instance::portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type) {
    auto* me = static_cast<Instance*>(self);
    auto it = me->portOf_.find(symbol);
    if (it == me->portOf_.end()) return nullptr;
    *size = sizeof(float);
    *type = me->host_.urids().map(LV2_ATOM__Float);
    // Hands out the live value, not a copy.
    return &me->controls_[size_t(it->second)];
}

void Instance::setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type) {
    auto* me = static_cast<Instance*>(self);
    auto it = me->portOf_.find(symbol);
    // Anything but a float for a known symbol is ignored, and the port keeps its value.
    if (it == me->portOf_.end() || size != sizeof(float) || type != me->host_.urids().map(LV2_ATOM__Float)) return;
    std::memcpy(&me->controls_[size_t(it->second)], value, sizeof(float));
}

}  // namespace velmora::lv2test
