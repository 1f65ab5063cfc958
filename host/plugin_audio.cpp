// MIDI in and the processing calls.
#include "host/plugin.h"

namespace vsthost {

// The event block stays in the member sentMidi_ after dispatch returns, because a plug-in may keep
// the pointers until its next processing call. Send again only after that call, since assign
// replaces the previous block.
intptr_t Plugin::sendMidi(std::span<const MidiMessage> messages) {
    if (effect_ == nullptr) return 0;
    sentMidi_.assign(messages);
    return dispatch(effProcessEvents, 0, 0, sentMidi_.events());
}

// A block may be larger than needed: a 2-in 2-out plug-in accepts four channels each way. Zero
// frames also pass.
bool Plugin::fitsBlock(const AudioBlock& block, int32_t frames) const {
    return effect_ != nullptr && frames >= 0 && frames <= block.maxFrames() &&
           block.numInputs() >= effect_->numInputs && block.numOutputs() >= effect_->numOutputs;
}

bool Plugin::processReplacing(AudioBlock& block, int32_t frames) {
    if (!fitsBlock(block, frames)) return false;
    return processReplacing(block.inputPointers(), block.outputPointers(), frames);
}

bool Plugin::processAccumulating(AudioBlock& block, int32_t frames) {
    if (!fitsBlock(block, frames)) return false;
    return processAccumulating(block.inputPointers(), block.outputPointers(), frames);
}

// This overload cannot check sizes, so the caller must supply numInputs and numOutputs channel
// pointers with room for the given frames.
bool Plugin::processReplacing(float** inputs, float** outputs, int32_t frames) {
    if (effect_ == nullptr || effect_->processReplacing == nullptr) return false;
    // Declared before the plug-in call so that its lifetime spans any callbacks made during
    // processing.
    HostContext::ProcessingScope scope;
    effect_->processReplacing(effect_, inputs, outputs, frames);
    return true;
}

bool Plugin::processAccumulating(float** inputs, float** outputs, int32_t frames) {
    // The accumulating entry point adds to the outputs, so their previous contents matter.
    if (effect_ == nullptr || effect_->process == nullptr) return false;
    HostContext::ProcessingScope scope;
    effect_->process(effect_, inputs, outputs, frames);
    return true;
}

bool Plugin::processDoubleReplacing(double** inputs, double** outputs, int32_t frames) {
    if (effect_ == nullptr || effect_->processDoubleReplacing == nullptr) return false;
    HostContext::ProcessingScope scope;
    effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    return true;
}

}  // namespace vsthost
