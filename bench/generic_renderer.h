// The yardstick for the engine's speed: the engine's voices, routing words and set-ups rendered
// through one plain per-sample loop that decides the generator, the stage set and the
// interaction anew on every sample, with the control tick tested on every sample too. It lives
// only here, to measure the specialised loops against and to check that both compute the same
// signal. Generators: "off", "pulse", "saw" and "noise" (rows playing a sample render silence).
#pragma once

#include <vector>

#include "core/plugin/synth_effect.h"
#include "performance/modulation_matrix.h"
#include "performance/voice.h"

namespace velmora::bench {

class GenericRenderer {
public:
    explicit GenericRenderer(SynthEffect& synth);

    // Takes the instance's voices and modulation sources as they stand, after its events and
    // before its next block; parameters and routing are read from the instance while rendering.
    void takeVoices();
    // Takes the instance's modulation sources again, after events that moved them (pitch bend,
    // controllers).
    void takeSources();
    // Renders frames into the two buffers, replacing what they hold.
    void render(float* left, float* right, int frames);
    // A note-off at a frame of the next block, as the instance handles it.
    void noteOff(int note, int offset);
    int voiceCount() const { return voices_.count; }
    // Off: numbers below the normal range stay as they are (for showing what flushing buys).
    void setFlushDenormals(bool on) { flush_ = on; }

private:
    struct Word;
    void renderVoice(Voice& v, int frames, float* left, float* right, double outputGain);
    void runWord(Word& w, int begin, int frames);
    // A control tick. Opaque to the optimiser, which therefore cannot prove the word's
    // decisions constant and split the per-sample loop into specialised copies.
    [[gnu::noipa]] void tick(Word& w, int j);

    SynthEffect& synth_;
    VoiceList voices_;
    double sources_[kModSources] = {};
    RoutingTable routing_;
    std::vector<double> chain_, mod_;
    bool flush_ = true;
};

}  // namespace velmora::bench
