// The sound of one instance without a host: the parameter modules, the tables and timing the
// engine reads, the routing of the rows, and the engine that plays them. The plug-in object
// holds one and answers the engine's questions; the engine's tests hold one with a host of
// their own.
#pragma once

#include "core/base/engine_timing.h"
#include "core/params/modules/envelope_module.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/global_module.h"
#include "core/params/modules/keyboard_module.h"
#include "core/params/modules/modulation_module.h"
#include "core/params/modules/pan_module.h"
#include "core/params/modules/signal_module.h"
#include "core/params/param_map.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "engine/routing.h"
#include "performance/controller_map.h"
#include "performance/scala_tuning.h"

namespace velmora {

class ModuleOwner;

constexpr int kSineTableSize = 4096;

class Instrument {
public:
    // The tables at 44.1 kHz; init() completes the set-up.
    explicit Instrument(EngineHost& host);
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Gives every module its owner (may be null) and its descriptors at their screen places,
    // and maps the MIDI controllers; once, before any value is set.
    void init(ModuleOwner* owner);

    // The module that owns a parameter, or null outside 0..1869.
    ParamModule* moduleFor(const ParamLocation& location);
    // The MIDI controller that drives a parameter in the catalogue, 0 for none, and the map of
    // them all: the factory map.
    int controllerOf(int index) const;
    ControllerMap factoryControllers() const;
    // Plays every note at the tuning's frequency (a silent key plays nothing), or in standard
    // tuning for null; true when the notes play as in standard tuning.
    bool setTuning(const NoteFrequencies* tuning);
    // Stores a value and runs its module's change, with the routing rebuild the change asks for
    // (option menus ask for none); what an instance without an editor does on setParameter.
    void setValue(int index, float value);
    float value(int index);

    // A rate that is not a positive finite number is ignored; false then.
    bool setSampleRate(double rate);
    // Recomputes the routing table from the rows' settings and hands it to the engine.
    void rebuildRouting();

    // The sample a row plays during this block, and the end of the block's use of all three.
    SampleView rowSample(int row);
    void rowSamplesDone();

    KeyboardModule keyboard;
    GlobalModule global;
    SignalModule signal[kNumRows];
    FilterModule filter[kNumRows];
    ModulationModule modulation[kNumRows];
    EnvelopeModule envelope[kNumRows];
    PanModule pan[kNumRows];
    EngineTiming timing;
    RoutingTable routing;
    // One cycle, and its first quarter again: the cosine of entry i is entry i + a quarter.
    double sineTable[kSineTableSize + kSineTableSize / 4];
    double noteIncrement[128];  // standard tuning's
    Engine engine;

private:
    void fillNoteIncrements();
    void publishTuning();
    bool standardTuning_ = true;
    NoteFrequencies tuning_;
    bool initialised_ = false;
};

}  // namespace velmora
