/*
 * Plays the host's part for one instance of the instrument, talking to it through the VST
 * dispatcher and answering its callbacks. start() sets rate and block size and resumes the effect,
 * render() then feeds it events and collects sound, and stopAudio() suspends it. capacity_ ties
 * these together: it is the block size the effect was told and the longest part render() asks for.
 */
#include "tools/standalone/instrument_host.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "editor/synth_editor.h"
#include "platform/services.h"

namespace velmora::standalone {
namespace {

// The editor asks its window for another size (index width, value height).
constexpr int32_t kAudioMasterSizeWindow = 15;

}  // namespace

InstrumentHost::InstrumentHost(bool withEditor) {
    aeffect_ = createEffectInstance(hostCallback, systemServices(), withEditor ? &SynthEditor::make : nullptr);
    if (!aeffect_) return;
    // Set before effOpen, so that callbacks made while the effect opens already find this object.
    aeffect_->user = this;
    effect_ = static_cast<SynthEffect*>(vst::AudioEffectX::fromAeffect(aeffect_));
    aeffect_->dispatcher(aeffect_, vst::effOpen, 0, 0, nullptr, 0);
}

InstrumentHost::~InstrumentHost() {
    if (!aeffect_) return;
    stopAudio();
    aeffect_->dispatcher(aeffect_, vst::effClose, 0, 0, nullptr, 0);
}

void InstrumentHost::start(double sampleRate, int maxFrames) {
    // Rate and block size are changed only while the effect is suspended, so a running one is
    // stopped first. capacity_ does not shrink on a later start with smaller blocks.
    stopAudio();
    sampleRate_ = sampleRate;
    // The engine's buffers grow only here, never in a block: a larger block is played in parts.
    capacity_ = std::max(capacity_, std::clamp(maxFrames, 1, 8192));
    aeffect_->dispatcher(aeffect_, vst::effSetSampleRate, 0, 0, nullptr, float(sampleRate));
    aeffect_->dispatcher(aeffect_, vst::effSetBlockSize, 0, capacity_, nullptr, 0);
    aeffect_->dispatcher(aeffect_, vst::effMainsChanged, 0, 1, nullptr, 0);
    resumed_ = true;
}

void InstrumentHost::stopAudio() {
    if (!resumed_) return;
    aeffect_->dispatcher(aeffect_, vst::effMainsChanged, 0, 0, nullptr, 0);
    resumed_ = false;
}

int InstrumentHost::findProgram(const char* choice) {
    char* end = nullptr;
    const long number = std::strtol(choice, &end, 10);
    // A choice that is a number throughout is a program counted from 1, and never tried as a name:
    // "5" gives index 4 and "0" gives -1. One like "5th" is looked up as a name.
    if (*choice && end && *end == '\0') return number >= 1 && number <= kNumPrograms ? int(number - 1) : -1;
    char name[vst::kMaxProgNameLen + 1] = {};
    // All names are compared exactly before any is compared without case, so an exact match wins
    // over an earlier one that differs only in case.
    for (const bool exact : {true, false})
        for (int p = 0; p < kNumPrograms; ++p) {
            std::memset(name, 0, sizeof name);
            aeffect_->dispatcher(aeffect_, vst::effGetProgramNameIndexed, p, 0, name, 0);
            if (exact ? std::strcmp(name, choice) == 0 : strcasecmp(name, choice) == 0) return p;
        }
    return -1;
}

void InstrumentHost::selectProgram(int program) {
    aeffect_->dispatcher(aeffect_, vst::effSetProgram, 0, program, nullptr, 0);
}

bool InstrumentHost::takeSizeRequest(int& width, int& height) {
    // The width doubles as the flag: taking it leaves 0, so each request is handed out once. The
    // acquire pairs with the release in hostCallback() and makes the height stored before it
    // visible.
    width = requestedWidth_.exchange(0, std::memory_order_acquire);
    height = requestedHeight_.load(std::memory_order_relaxed);
    return width > 0 && height > 0;
}

// The driver's events reach the engine as a host's do; a block longer than the engine was
// told of is played in parts, each with its own events.
void InstrumentHost::render(const linux_platform::DriverMidiEvent* events, int count, float* left, float* right,
                            int frames) {
    Engine& engine = effect_->engine();
    int next = 0;
    for (int start = 0; start < frames; start += capacity_) {
        const int n = std::min(capacity_, frames - start);
        int used = 0;
        // Events must come ordered by frame, as the loop stops at the first one beyond this part.
        // The last part takes all that remain, even those stamped past the end of the block.
        for (; next < count && (events[next].frame < start + n || start + n == frames); ++next) {
            const linux_platform::DriverMidiEvent& e = events[next];
            // Events over the limit are dropped but still stepped over, so they do not spill into
            // the next part.
            if (used == MidiInput::kMaxEventsPerCall) continue;
            MidiEvent& m = slice_[used++];
            // Frames become relative to the part. With a capacity of 512 and a block of 1000, an
            // event at 600 lands at 88 of the second part, and one at 1000 is clamped to 487, its
            // last frame.
            m.frame = std::clamp(e.frame - start, 0, n - 1);
            std::memcpy(m.bytes, e.bytes, 3);
        }
        engine.processEvents(slice_, used);
        float* outputs[2] = {left + start, right + start};
        effect_->processReplacing(nullptr, outputs, n);
    }
}

intptr_t InstrumentHost::hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void*,
                                      float) {
    auto* self = effect ? static_cast<InstrumentHost*>(effect->user) : nullptr;
    switch (opcode) {
        case vst::audioMasterVersion: return vst::kVstVersion;
        case vst::audioMasterWantMidi: return 1;
        case vst::audioMasterGetSampleRate: return self ? intptr_t(self->sampleRate_) : 0;
        case vst::audioMasterGetBlockSize: return self ? self->capacity_ : 0;
        case kAudioMasterSizeWindow:
            if (!self || index <= 0 || value <= 0) return 0;
            // Height goes first and width last, because takeSizeRequest() takes a non-zero width
            // as the sign that a request is complete.
            self->requestedHeight_.store(int(value), std::memory_order_relaxed);
            self->requestedWidth_.store(index, std::memory_order_release);
            return 1;
        default: return 0;
    }
}

}  // namespace velmora::standalone
