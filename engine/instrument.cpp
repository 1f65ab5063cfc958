/*
 * Wires the parameter modules, tuning, timing and routing of one instance to its engine. Parameter
 * access by index goes through locateParam and moduleFor, and a stored value may lead on to a
 * rebuilt routing table that is published to the engine. Sample rate and tuning meet in
 * publishTuning, which turns both into per-note phase increments, so a change to either one
 * republishes the whole note table. The constructor leaves a usable clock and tables, but init has
 * to run before values are set.
 */
#include "engine/instrument.h"

#include <cmath>

#include "core/params/catalogue/layout.h"
#include "core/base/portable_math.h"
#include "core/base/value_math.h"

namespace velmora {

namespace {
// MIDI note 0 in equal temperament with note 69 at 440 Hz; the ratio below is the twelfth root of
// two.
constexpr double kNote0Hz = 8.175798915643817;
constexpr double kSemitoneRatio = 1.0594630943593;
constexpr int kGeneratorCycle = 4096;
}  // namespace

Instrument::Instrument(EngineHost& host)
    : signal{SignalModule(0), SignalModule(1), SignalModule(2)},
      filter{FilterModule(0), FilterModule(1), FilterModule(2)},
      modulation{ModulationModule(0), ModulationModule(1), ModulationModule(2)},
      envelope{{&timing, 0}, {&timing, 1}, {&timing, 2}},
      pan{PanModule(0), PanModule(1), PanModule(2)},
      engine(EngineModules{&global,
                           {&signal[0], &signal[1], &signal[2]},
                           {&filter[0], &filter[1], &filter[2]},
                           {&envelope[0], &envelope[1], &envelope[2]},
                           {&modulation[0], &modulation[1], &modulation[2]},
                           {&pan[0], &pan[1], &pan[2]},
                           sineTable,
                           &timing},
             host) {
    // Runs in the body because it publishes a note table to the engine, which must already exist;
    // initialised_ is still false, so the envelopes are left alone.
    setSampleRate(44100.0);
    for (int k = 0; k < kSineTableSize; ++k) sineTable[k] = portable::sin(2.0 * M_PI * k / kSineTableSize);
    // Repeating the first quarter lets a cosine lookup skip the wrap: entry 4095 reads 4095 + 1024
    // = 5119, the last one.
    for (int k = 0; k < kSineTableSize / 4; ++k) sineTable[kSineTableSize + k] = sineTable[k];
}

void Instrument::init(ModuleOwner* owner) {
    for (int index = 0; index < kNumParams;) {
        ParamModule* module = moduleFor(locateParam(index));
        module->owner = owner;
        // Steps over all of the module's parameters, so the next index is the first one of the
        // following module.
        index += module->count();
    }
    keyboard.init(kKeyboardX, kKeyboardY);
    global.init(kGlobalX, kGlobalY);
    for (int r = 0; r < kNumRows; ++r) {
        signal[r].initRow();
        filter[r].initRow();
        envelope[r].initRow();
        modulation[r].initRow();
        pan[r].initRow();
    }
    engine.setControllers(factoryControllers());
    initialised_ = true;
}

ParamModule* Instrument::moduleFor(const ParamLocation& loc) {
    switch (loc.module) {
        case ModuleClass::Keyboard: return &keyboard;
        case ModuleClass::Global: return &global;
        case ModuleClass::Signal: return &signal[loc.row];
        case ModuleClass::Filter: return &filter[loc.row];
        case ModuleClass::Envelope: return &envelope[loc.row];
        case ModuleClass::Modulation: return &modulation[loc.row];
        case ModuleClass::Pan: return &pan[loc.row];
        case ModuleClass::None: break;
    }
    return nullptr;
}

ControllerMap Instrument::factoryControllers() const {
    ControllerMap map;
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        // Zero means no controller, so controller 0 can't be mapped here; such parameters keep the
        // map's default.
        const int c = controllerOf(index);
        if (c > 0 && c < kMidiControllers) map.controller[index] = int8_t(c);
    }
    return map;
}

int Instrument::controllerOf(int index) const {
    const ParamLocation loc = locateParam(index);
    const ParamModule* module = const_cast<Instrument*>(this)->moduleFor(loc);
    return module ? module->desc(loc.local).controller : 0;
}

void Instrument::setValue(int index, float value) {
    const ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    if (!module) return;
    // The value goes in first because change receives only the local index, and the rebuild comes
    // last because it reads the modules' fields.
    module->values[loc.local] = value;
    if (module->change(loc.local).rebuildRouting) rebuildRouting();
}

float Instrument::value(int index) {
    const ParamLocation loc = locateParam(index);
    ParamModule* module = moduleFor(loc);
    return module ? module->values[loc.local].load() : 0.0f;
}

void Instrument::fillNoteIncrements() {
    // Table steps per sample: at 44100 Hz note 0 advances 8.1758 * 4096 / 44100, about 0.759, and
    // note 69 about 40.87.
    double inc = kNote0Hz * kGeneratorCycle / timing.sampleRate;
    for (int n = 0; n < 128; ++n) {
        noteIncrement[n] = inc;
        inc *= kSemitoneRatio;
    }
    publishTuning();
}

bool Instrument::setTuning(const NoteFrequencies* tuning) {
    // A tuning within a billionth of standard tuning on every key plays as standard tuning,
    // so that twelve-tone equal temperament gives exactly the standard output.
    bool standard = true;
    if (tuning) {
        for (int n = 0; n < 128 && standard; ++n) {
            const double inc = tuning->hz[n] * kGeneratorCycle / timing.sampleRate;
            // Both increments use the same rate, so it cancels out of the ratio. One silent key,
            // or one at 440.001 Hz instead of 440 (about 2.3e-6 off), makes the whole tuning
            // non-standard.
            standard = tuning->sounds[n] && std::fabs(inc / noteIncrement[n] - 1.0) < 1e-9;
        }
    }
    standardTuning_ = standard;
    // A null tuning leaves standard true, so it is not dereferenced. The copy is kept so that a
    // later rate change can recompute the increments from its frequencies.
    if (!standard) tuning_ = *tuning;
    publishTuning();
    return standard;
}

void Instrument::publishTuning() {
    NoteTable table;
    for (int n = 0; n < 128; ++n) {
        table.sounds[n] = standardTuning_ || tuning_.sounds[n];
        // A silent key takes the standard increment, so its entry does not depend on the tuning's
        // frequency for it.
        table.increment[n] = standardTuning_ || !tuning_.sounds[n] ? noteIncrement[n]
                                                                   : tuning_.hz[n] * kGeneratorCycle / timing.sampleRate;
    }
    engine.setNoteTable(table);
}

bool Instrument::setSampleRate(double rate) {
    // A rate that is not a positive number would leave the engine without a clock.
    if (!(rate > 0.0) || std::isinf(rate)) return false;
    timing.sampleRate = rate;
    timing.nyquist = timing.sampleRate * 0.5;
    // Ticks last about 0.3 ms in whole samples: 44100 * 0.0003 = 13.23 gives 13. Below about 3334
    // Hz this truncates to 0, hence the minimum of 1.
    timing.tickLength = truncToInt(timing.sampleRate * 0.0003);
    if (timing.tickLength < 1) timing.tickLength = 1;
    // Needs the new sampleRate in place, and republishes a custom tuning as well as the standard
    // one.
    fillNoteIncrements();
    // The envelope rates are per tick, so they follow the new rate at once.
    if (initialised_)
        for (EnvelopeModule& env : envelope) env.onChange(6);
    return true;
}

void Instrument::rebuildRouting() {
    RowRouting rows[kNumRows];
    for (int r = 0; r < kNumRows; ++r) {
        rows[r].signalType = signal[r].signalType;
        rows[r].mixMode = signal[r].mixMode;
        rows[r].filterType = filter[r].filterType;
        rows[r].chain = filter[r].chain;
    }
    routing = buildRouting(rows);
    engine.publishRouting(routing);
}

SampleView Instrument::rowSample(int row) {
    // Opens the row's use of its sample for the block; rowSamplesDone must close it once the
    // engine has finished reading the view.
    const PlayableSample* s = signal[row].sample.playback.beginBlock();
    SampleView v;
    v.data = s->data;
    v.frames = s->frameCount;
    v.bits = s->bitsPerSample;
    v.bytesPerSample = s->bytesPerSample;
    v.gain = s->gain;
    v.sampleRate = s->sampleRate;
    v.loop = s->loop.flag != 0;
    v.loopStart = s->loop.start;
    v.loopEnd = s->loop.end;
    return v;
}

void Instrument::rowSamplesDone() {
    for (SignalModule& s : signal) s.sample.playback.endBlock();
}

}  // namespace velmora
