// A small LV2 host on lilv for the tests: loads Velmora.lv2 from a folder, runs an instance
// with notes, and reaches its state interface directly.
#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::lv2test {

// URIDs for the host and the plug-in, both ways.
class UridTable {
public:
    UridTable();
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid) const;
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    std::vector<std::string> uris_;
    LV2_URID_Map map_;
    LV2_URID_Unmap unmap_;
};

// A key going down or up, or (with a status byte) any three-byte message.
struct Note {
    int frame;
    int key;       // or the message's first data byte
    int velocity;  // 0: key up; or the second data byte
    int status = 0;
};

// One stored state value, as a plug-in stores it.
struct StoredValue {
    uint32_t type = 0;
    std::vector<char> bytes;
};
using StoredState = std::map<LV2_URID, StoredValue>;

class Host {
public:
    explicit Host(const std::string& bundleFolder);
    ~Host();
    const LilvPlugin* plugin() const { return plugin_; }
    LilvWorld* world() const { return world_; }
    UridTable& urids() { return urids_; }
    const LV2_Feature* const* features() const { return features_; }

private:
    UridTable urids_;
    LilvWorld* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    LV2_Feature mapFeature_, unmapFeature_;
    const LV2_Feature* features_[3];
};

class Instance {
public:
    static constexpr double kRate = 48000.0;
    static constexpr int kBlock = 512;
    static constexpr int kLargestBlock = 16384;  // the host's buffers

    explicit Instance(Host& host);
    ~Instance();
    bool ok() const { return instance_ != nullptr; }
    LilvInstance* lilv() const { return instance_; }

    // A control port's value as the host holds it, and its index.
    float& control(const std::string& symbol);
    int portIndex(const std::string& symbol) const { return portOf_.at(symbol); }
    // Renders frames of both outputs with the notes (frames from the start), interleaved L R,
    // in blocks of the given length (the last one shorter).
    std::vector<float> render(int frames, const std::vector<Note>& notes, int block = kBlock);

    // What the plug-in wrote to its MIDI output over every run so far: the MIDI messages in
    // order, and how many state:StateChanged objects came with them.
    const std::vector<std::vector<uint8_t>>& midiOut() const { return midiOut_; }
    int stateChanges() const { return stateChanges_; }
    // One run of frames without notes and without rendering audio into the result.
    void run(int frames = kBlock);

    StoredState save();
    LV2_State_Status restore(const StoredState& state, const LV2_Feature* const* features = nullptr);

    // lilv's port-value callbacks for lilv_state_new_from_instance and lilv_state_restore.
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

private:
    Host& host_;
    LilvInstance* instance_ = nullptr;
    const LV2_State_Interface* state_ = nullptr;
    std::map<std::string, int> portOf_;
    std::vector<float> controls_;
    std::vector<uint64_t> events_;  // the atom sequence's buffer, 8-byte aligned
    std::vector<uint64_t> output_;  // the MIDI output's buffer
    int outputPort_ = -1;
    std::vector<std::vector<uint8_t>> midiOut_;
    int stateChanges_ = 0;
    void runOnce(uint32_t frames);
    std::vector<float> left_, right_;
};

}  // namespace velmora::lv2test
