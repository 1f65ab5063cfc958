// Row locals 0..539: the signal generator's settings, the interaction with the row above, the
// key mapping and the sample path (one character per hidden value).
#pragma once

#include "core/params/param_map.h"
#include "core/params/param_module.h"
#include "samples/row_sample.h"

namespace velmora {

// How a row's signal goes into the row above it.
enum MixMode : int { kMixNone = 0, kMixSig = 1, kMixRing = 2, kMixFreq = 3 };

// Signal types.
enum SignalType : int { kSignalOff = 0, kSignalPulse = 1, kSignalSaw = 2, kSignalNoise = 3, kSignalSample = 4 };

class SignalModule : public ParamModuleOf<kSignalCount> {
public:
    explicit SignalModule(int row) : ParamModuleOf(row) {}
    void initRow();
    int32_t onChange(int local) override;
    int setNote(int local, int note) override;
    const char* name(int local) const override;

    // Each voice keeps its own set-up results (volume, pitch ratio, shape value) and the inputs
    // they came from; the module holds what the parameters and the pitch wheel say.
    Relaxed<int> signalType = kSignalOff;
    Relaxed<int> mixMode = kMixNone;
    Relaxed<double> pitchBendSemitones = 0.0;

    // Key mapping (MIDI notes).
    Relaxed<int> keyRangeLower = 0;
    Relaxed<int> keyRangeUpper = 127;
    Relaxed<int> noteOfSample = 60;
    Relaxed<int> transposeNote = 60;

    // The row's sample: path, loop, peaks, and the view the engine plays.
    RowSample sample;
    // Audio thread, before a block: runs a load point that could not have the sample's lock.
    void runDeferredLoad();

private:
    int32_t onMixButton(int local);
    SampleEditContext sampleContext();
    int32_t afterSampleChange(int32_t result);
    SampleEditButtons& editButtons(const SampleEditContext& context);

    // Always both off; only onSampleWindow writes the buttons it is given, and only those it used.
    SampleEditButtons noButtons_;
    // The width's name for the signal type last set (a sample's width is its bit depth), one
    // of two fixed texts swapped in whole; null until a type is set.
    Relaxed<const char*> widthName_ = nullptr;
};

}  // namespace velmora
