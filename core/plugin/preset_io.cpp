// Preset files and library sounds in and out of the instance's program bank.
#include "core/plugin/synth_effect.h"

namespace velmora {

void SynthEffect::currentRecord(ProgramRecord& out) {
    out = programs_[curProgram_];
    for (int k = 0; k < kProgramValues; ++k) {
        const float live = getParameter(kGlobalFirst + k);
        if (live != out.values[k]) out.values[k] = live;
    }
}

void SynthEffect::loadIntoCurrent(const ProgramRecord& record) {
    programs_[curProgram_] = record;
    // Loaded as a program change loads it, without storing back what the record replaces.
    switchProgram(programs_, -1, curProgram_, *this);
    rebuildRouting();
    updateDisplay();
}

bool SynthEffect::loadPresetFile(const unsigned char* data, size_t size, PresetKind kind, char* why,
                                 size_t whyCapacity) {
    PresetReader reader;
    if (reader.open(data, size, kind) != PresetFault::None) {
        reader.describe(why, whyCapacity);
        return false;
    }
    // A bank fills programs 1 and up, as many as it holds; the current program stays current.
    if (kind == PresetKind::Bank)
        for (int p = 0; p < reader.programCount(); ++p) reader.read(p, programs_[p]);
    else
        reader.read(0, programs_[curProgram_]);
    switchProgram(programs_, -1, curProgram_, *this);
    rebuildRouting();
    updateDisplay();
    return true;
}

size_t SynthEffect::writePresetFile(unsigned char* out, PresetKind kind) {
    ProgramRecord current;
    currentRecord(current);
    if (kind == PresetKind::Program) return writeProgramFile(out, current);
    unsigned char* p = out + writeBankHeader(out, kNumPrograms);
    for (int i = 0; i < kNumPrograms; ++i) p += writeProgramFile(p, i == curProgram_ ? current : programs_[i]);
    return size_t(p - out);
}

}  // namespace velmora
