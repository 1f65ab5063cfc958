/*
 * Plays the instrument with no plug-in around it: the rig itself answers the callbacks of the
 * engine and of program switching. Construction fills the program records, initialises the
 * instrument and then selects a program. Tests set values or programs after that and call render,
 * which hands each block its MIDI before rendering it.
 */
#include "tests/support/engine_rig.h"

#include <algorithm>

namespace velmora::test {

EngineRig::EngineRig() : instrument(*this) {
    for (ProgramRecord& record : programs_) record.setNew();
    initFactoryPrograms(programs_);
    instrument.init(nullptr);
    setProgram(0);
}

const ParamDesc* EngineRig::descriptor(int index) {
    const ParamLocation loc = locateParam(index);
    ParamModule* module = instrument.moduleFor(loc);
    return module ? &module->desc(loc.local) : nullptr;
}

void EngineRig::setProgram(int p) {
    // current_ starts at -1, so the constructor's setProgram(0) passes this test and really
    // switches.
    if (p == current_) return;
    switchProgram(programs_, current_, p, *this);
    current_ = p;
    instrument.rebuildRouting();
}

void EngineRig::automate(int index, float value) {
    setParameter(index, value);
    automated.emplace_back(index, value);
}

bool EngineRig::transport(Transport& out) {
    if (!transportAnswer) return false;
    out = *transportAnswer;
    return true;
}

Stereo render(EngineRig& rig, const std::vector<MidiAt>& events, int64_t frames, int block, bool replacing) {
    Stereo out;
    out.left.assign(size_t(frames), 0.0f);
    out.right.assign(size_t(frames), 0.0f);
    size_t next = 0;
    std::vector<MidiEvent> midi;
    for (int64_t pos = 0; pos < frames; pos += block) {
        const int n = int(std::min<int64_t>(block, frames - pos));
        midi.clear();
        // Events must be sorted by frame, as next only moves forward. With blocks of 256, an event
        // at frame 300 goes to the second block at offset 44.
        for (; next < events.size() && events[next].frame < pos + n; ++next)
            midi.push_back({int32_t(events[next].frame - pos), {events[next].status, events[next].d1, events[next].d2}});
        if (!midi.empty()) rig.processEvents(midi);
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        rig.render(outs, n, replacing);
    }
    return out;
}

}  // namespace velmora::test
