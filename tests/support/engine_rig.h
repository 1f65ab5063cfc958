// The instrument on its own, played by a host of the test's own: no plug-in object, no host
// records, no platform. It answers what the engine asks and records what the engine tells.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "core/params/programs/program_bank.h"
#include "engine/instrument.h"
#include "tests/support/signal_measures.h"

namespace velmora::test {

class EngineRig final : private EngineHost, private ProgramValues {
public:
    // The factory programs in their places and program 0 set, as a new instance has them.
    EngineRig();

    void setParameter(int index, float value) { instrument.setValue(index, value); }
    float getParameter(int index) { return instrument.value(index); }
    const ParamDesc* descriptor(int index);
    // Switches programs as the plug-in does: the leaving record keeps the live values.
    void setProgram(int program);
    ProgramRecord& program(int p) { return programs_[p]; }

    void setSampleRate(double rate) { instrument.setSampleRate(rate); }
    void setBlockSize(int frames) { instrument.engine.setBlockSize(frames); }
    void processEvents(const MidiEvent* events, int count) { instrument.engine.processEvents(events, count); }
    void processEvents(const std::vector<MidiEvent>& events) { processEvents(events.data(), int(events.size())); }
    // Renders into outputs[0] and outputs[1]: replacing clears them first, adding does not.
    void render(float** outputs, int frames, bool replacing = true) { instrument.engine.render(outputs, frames, replacing); }
    void keyboardNote(int note, int velocity) { instrument.engine.queueKeyboardNote(note, velocity); }

    Engine& engine() { return instrument.engine; }
    GlobalModule& global() { return instrument.global; }
    SignalModule& signal(int row) { return instrument.signal[row]; }
    FilterModule& filter(int row) { return instrument.filter[row]; }
    EnvelopeModule& envelope(int row) { return instrument.envelope[row]; }
    ModulationModule& modulation(int row) { return instrument.modulation[row]; }
    const RoutingTable& routing() const { return instrument.routing; }
    const EngineTiming& timing() const { return instrument.timing; }
    const double* noteIncrement() const { return instrument.noteIncrement; }

    // What the engine told the host: parameters it set (controllers, the keyboard's keys) and
    // notes played while learning was armed.
    std::vector<std::pair<int, float>> automated;
    std::vector<int> learned;
    bool noteLearnFlag = false;
    // What the host answers for its tempo and position; none by default.
    std::optional<Transport> transportAnswer;

    Instrument instrument;

private:
    void automate(int index, float value) override;
    void learnNote(int note) override { learned.push_back(note); }
    bool noteLearnArmed() const override { return noteLearnFlag; }
    bool transport(Transport& out) override;
    SampleView rowSample(int row) override { return instrument.rowSample(row); }
    void rowSamplesDone() override { instrument.rowSamplesDone(); }
    void mixPreview(float*, float*, int) override {}
    float value(int index) override { return getParameter(index); }
    void setValue(int index, float value) override { setParameter(index, value); }

    ProgramRecord programs_[kNumPrograms];
    int current_ = -1;
};

// Renders `frames` frames in blocks of `block`, handing each block its events.
Stereo render(EngineRig& rig, const std::vector<MidiAt>& events, int64_t frames, int block = 256,
              bool replacing = true);

}  // namespace velmora::test
