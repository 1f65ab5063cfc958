/*
 * Notes and controllers gather in pending_ until a block is rendered, which hands them over in one
 * list and then fills the two channel buffers. An event's offset therefore counts from the start
 * of the next block, whenever it was queued. The buffers hold one block and are overwritten by the
 * next, so samples must be read in between.
 */
#include "bench/bench_synth.h"

#include <algorithm>

#include "core/params/param_map.h"

namespace velmora::bench {

namespace {

// A host that says it speaks VST 2.4 and answers nothing else: no time information, so the
// tempo stays as it is.
intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Data bytes keep their low seven bits, so a value of 128 becomes 0. The status byte goes in
// whole.
vst::VstMidiEvent midi(uint8_t status, int d1, int d2, int offset) {
    vst::VstMidiEvent e{};
    e.type = vst::kVstMidiType;
    e.byteSize = sizeof e;
    e.deltaFrames = offset;
    e.midiData[0] = char(status);
    e.midiData[1] = char(d1 & 0x7F);
    e.midiData[2] = char(d2 & 0x7F);
    return e;
}

}  // namespace

std::vector<int> heldNotes(int voices) {
    static const int kChord[kMaxVoices] = {36, 43, 48, 52, 55, 60, 64, 67, 72};
    if (voices <= 1) return {60};
    return std::vector<int>(kChord, kChord + std::min(voices, kMaxVoices));
}

BenchSynth::BenchSynth() : left_(kBlock), right_(kBlock) {
    // services_ is declared before synth_, so it is built first and destroyed last.
    synth_ = std::make_unique<SynthEffect>(quietHost, services_);
    synth_->setSampleRate(float(kSampleRate));
    synth_->setBlockSize(kBlock);
    synth_->resume();
}

BenchSynth::~BenchSynth() = default;

void BenchSynth::setRowParam(int row, int rowLocal, float value) {
    synth_->setParameter(rowParamIndex(row, rowLocal), value);
}

void BenchSynth::noteOn(int note, int velocity, int offset) { pending_.push_back(midi(0x90, note, velocity, offset)); }

void BenchSynth::noteOff(int note, int offset) { pending_.push_back(midi(0x80, note, 0, offset)); }

void BenchSynth::message(int status, int d1, int d2, int offset) {
    pending_.push_back(midi(uint8_t(status), d1, d2, offset));
}

void BenchSynth::retrigger(const std::vector<int>& notes) {
    // Queued notes are not in this list yet: two calls without a delivery between them queue the
    // same notes twice.
    const VoiceList& list = voices();
    for (int note : notes) {
        bool sounding = false;
        for (int i = 0; i < list.count; ++i)
            if (list.voices[i].note == note && !list.voices[i].isEnding()) sounding = true;
        if (!sounding) noteOn(note);
    }
}

void BenchSynth::deliverEvents() {
    if (pending_.empty()) return;
    // The list is a count, a reserved word, then as many pointers as there are events.
    std::vector<unsigned char> storage(sizeof(vst::VstEvents) + pending_.size() * sizeof(void*));
    auto* list = reinterpret_cast<vst::VstEvents*>(storage.data());
    list->numEvents = int32_t(pending_.size());
    list->reserved = 0;
    // The list points into pending_, so the queue may be neither grown nor cleared until
    // processEvents has returned.
    for (size_t i = 0; i < pending_.size(); ++i) list->events[i] = reinterpret_cast<vst::VstEvent*>(&pending_[i]);
    synth_->processEvents(list);
    pending_.clear();
}

void BenchSynth::renderBlock(int frames) {
    deliverEvents();
    float* outs[2] = {left_.data(), right_.data()};
    synth_->processReplacing(nullptr, outs, std::clamp(frames, 0, kBlock));
}

void BenchSynth::renderSeconds(double seconds) {
    // Rounds to whole blocks: one second is 172.27 blocks, so 172 are rendered, or 44032 frames.
    const long blocks = long(seconds * kSampleRate / kBlock + 0.5);
    for (long b = 0; b < blocks; ++b) renderBlock();
}

}  // namespace velmora::bench
