// Base of the seven parameter modules: current values, descriptors and the derived-state mark.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/base/relaxed.h"

#include "core/params/change_result.h"
#include "core/params/param_desc.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

class ModuleOwner;

class ParamModule {
public:
    ParamModule(Relaxed<float>* values, ParamDesc* descs, int count, int row);
    virtual ~ParamModule() = default;
    ParamModule(const ParamModule&) = delete;
    ParamModule& operator=(const ParamModule&) = delete;

    // Reacts to a new value of one of the module's parameters; returns the packed change result.
    virtual int32_t onChange(int local);
    // Runs onChange for a stored change and unpacks what it asks for. An option menu's result
    // asks for nothing: the menu repaints itself and its module rebuilds what it must.
    ChangeResult change(int local);
    // Fills the descriptors with the screen origin (x, y).
    virtual void init(int x, int y);
    // Adds the module's drawing to the module window of that local (the owner's views).
    void draw(int local, gui::CDrawContext* context);
    // Stores a note captured for one of the module's note markers.
    virtual int setNote(int local, int note);

    int count() const { return count_; }
    float value(int local) const { return values[local]; }
    ParamDesc& desc(int local) { return descs[local]; }
    const ParamDesc& desc(int local) const { return descs[local]; }
    // The parameter's name as the host and the info display show it now. The descriptors stay
    // as init made them, so any thread may read them while another changes a value.
    virtual const char* name(int local) const { return descs[local].name; }

    // Marks the derived state as changed: the engine redoes its set-up for every voice.
    void markDirty() {
        dirty = 1;
        touch();
    }
    // Counts a change that sounding voices must pick up, without asking for a full set-up.
    void touch() { changes_.fetch_add(1, std::memory_order_relaxed); }
    // Grows with every change; each voice compares it with the count its set-up last saw.
    uint32_t changeCount() const { return changes_.load(std::memory_order_relaxed); }

    Relaxed<float>* const values;
    ParamDesc* const descs;
    Relaxed<int> dirty = 1;
    const int row;
    // The instance the module belongs to; null for a module on its own.
    ModuleOwner* owner = nullptr;

private:
    const int count_;
    std::atomic<uint32_t> changes_{0};
};

// A module whose arrays are part of the object itself, so an instance lives in one fixed block.
template <int N>
class ParamModuleOf : public ParamModule {
public:
    static constexpr int kCount = N;
    explicit ParamModuleOf(int row) : ParamModule(valueStore_, descStore_, N, row) {}

private:
    Relaxed<float> valueStore_[N] = {};
    ParamDesc descStore_[N] = {};
};

}  // namespace velmora
