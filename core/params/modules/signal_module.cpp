#include "core/params/modules/signal_module.h"

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/module_owner.h"
#include "core/base/value_math.h"
#include "samples/sample_locals.h"

namespace velmora {

static_assert(samplelocal::kLoad == rowlocal::kLoad && samplelocal::kSigWin == rowlocal::kSigWin &&
              samplelocal::kChannel == rowlocal::kChannel && samplelocal::kLoopStart == rowlocal::kLoopStart &&
              samplelocal::kLoopEnd == rowlocal::kLoopEnd && samplelocal::kPathFirst == rowlocal::kPathFirst &&
              samplelocal::kPathLast == rowlocal::kPathLast && samplelocal::kLoadPoint == rowlocal::kLoadPoint &&
              samplelocal::kSignalTypeSample == kSignalSample);

namespace {
// Rebuild plus repaint of locals 12..15 (the signal view and its lines).
constexpr int32_t kSignalTypeResult = rebuildResult({15, 14, 13, 12});
// Rebuild plus repaint of locals 17..19 (the mix lines).
constexpr int32_t kMixResult = rebuildResult({19, 18, 17});
constexpr int32_t kRepaintSignalView = repaintResult({12});
constexpr int32_t kRepaintRangeView = repaintResult({16});
// The sample layer answers in the same form.
static_assert(kSampleRepaintView == kRepaintSignalView);
}  // namespace

void SignalModule::initRow() {
    for (int local = 0; local < kSignalCount; ++local) fillRowDescriptor(descs[local], kSignalFirst + local, row);
}

int32_t SignalModule::onChange(int local) {
    using namespace rowlocal;
    if (local < 0 || local >= kSignalCount) return 0;
    const double v = values[local];
    switch (local) {
        case kSignalType:
            signalType = truncToInt(clamp01(v) * 4);
            markDirty();  // every voice redoes its set-up for the new type
            widthName_ = signalType == kSignalSample ? "bit width" : "sig width";
            return kSignalTypeResult;
        case kFinetune: markDirty(); return 0;
        case kWidth: markDirty(); return kRepaintSignalView;
        case kNoteRangeLower:
        case kNoteRangeUpper:
        case kNoteOfSample:
        case kTranspose:
            if (v != 0) {
                if (owner) owner->armNoteLearn();
                return 0;
            }
            return kRepaintRangeView;
        case kPreVolume: touch(); return 0;
        case kSigMix:
        case kRingMod:
        case kFreqMod: return onMixButton(local);
        case kLoad: {
            const SampleEditContext context = sampleContext();
            return afterSampleChange(onSampleLoadButton(sample, context, editButtons(context)));
        }
        case kSigWin: {
            const SampleEditContext context = sampleContext();
            return onSampleWindow(sample, context, editButtons(context));
        }
        case kLoadPoint: return afterSampleChange(onSampleLoadPoint(sample, sampleContext()));
        case kKeyLow:
        case kKeyHigh:
        case kSampleNote:
        case kTransposeNote:
            setNote(local - 532, truncToInt(v));
            return kRepaintRangeView;
        default: return 0;
    }
}

const char* SignalModule::name(int local) const {
    const char* width = widthName_;
    return local == rowlocal::kWidth && width ? width : ParamModule::name(local);
}

// A new sample may have another bit depth, which the set-up's shape value depends on.
int32_t SignalModule::afterSampleChange(int32_t result) {
    markDirty();
    return result;
}

SampleEditContext SignalModule::sampleContext() {
    SampleEditContext c;
    c.values = values;
    c.row = row;
    c.signalType = signalType;
    if (owner) owner->fillSampleContext(c);
    return c;
}


// The buttons belong to the editor's edit in progress, on the editor's thread: a change from
// any other thread, or without an owner, comes with both buttons off.
SampleEditButtons& SignalModule::editButtons(const SampleEditContext& context) {
    if (owner && context.onEditorThread) return owner->sampleEditButtons();
    return noButtons_;
}

void SignalModule::runDeferredLoad() {
    if (!sample.loadPointDeferred) return;
    afterSampleChange(retryLoadPoint(sample, sampleContext()));
}

// A button switched on sets its own mode; one switched off clears the mode only when the
// other two are off as well.
int32_t SignalModule::onMixButton(int local) {
    using namespace rowlocal;
    const int mode = local - kSigMix + 1;
    if (truncToInt(values[local]) != 0) {
        mixMode = mode;
    } else {
        bool othersOff = true;
        for (int other = kSigMix; other <= kFreqMod; ++other)
            if (other != local && truncToInt(values[other]) != 0) othersOff = false;
        if (othersOff) mixMode = kMixNone;
    }
    return kMixResult;
}

int SignalModule::setNote(int local, int note) {
    using namespace rowlocal;
    note = note < 0 ? 0 : (note > 127 ? 127 : note);  // a MIDI note, whatever a host stored
    switch (local) {
        case kNoteRangeLower: keyRangeLower = note; break;
        case kNoteRangeUpper: keyRangeUpper = note; break;
        case kNoteOfSample: noteOfSample = note; break;
        case kTranspose: transposeNote = note; break;
        default: return note;
    }
    values[local + 532] = float(note);
    descs[local].minimum = note;
    return note;
}

}  // namespace velmora
