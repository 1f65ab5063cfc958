// Note learn: every armed note marker takes the note just played and switches itself off.
#include "core/plugin/synth_effect.h"
#include "platform/services.h"

namespace velmora {

namespace {
constexpr uint32_t kLearnedNoteShownMs = 1500;
}

void SynthEffect::learnNote(int note) {
    noteLearnFlag = false;
    int last = kNumParams;
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        ParamLocation loc = locateParam(index);
        ParamModule* module = moduleFor(loc);
        if (module->desc(loc.local).kind != kNoteMarker || module->values[loc.local] == 0) continue;
        module->setNote(loc.local, note);
        last = index;
        setParameterAutomated(index, 0.0f);
    }
    infoParam = last;
    infoHoldUntil = services().milliseconds() + kLearnedNoteShownMs;
    // The display may already describe this marker (the pointer rests on it): its text changes
    // all the same.
    if (InstrumentEditor* ed = editor()) ed->infoChanged();
}

}  // namespace velmora
