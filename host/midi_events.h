// MIDI messages as the host sends them, and the VstEvents block built from
// them for effProcessEvents.
#pragma once

#include "host/vst_abi.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vsthost {

// A short (three-byte) MIDI message placed `deltaFrames` into the next block.
struct MidiMessage {
    int32_t deltaFrames = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    // Channels are 0..15; values are masked to their MIDI range.
    static MidiMessage noteOn(int channel, int note, int velocity, int32_t deltaFrames = 0);
    static MidiMessage noteOff(int channel, int note, int velocity = 0, int32_t deltaFrames = 0);
    static MidiMessage controlChange(int channel, int controller, int value,
                                     int32_t deltaFrames = 0);
    static MidiMessage programChange(int channel, int program, int32_t deltaFrames = 0);
    // bend is 0..16383, 8192 is the centre.
    static MidiMessage pitchBend(int channel, int bend, int32_t deltaFrames = 0);
};

// Owns a VstEvents block and the VstMidiEvents it points at. The block stays
// valid, unchanged, until the next assign() or the end of the object, which
// is what plug-ins that keep the pointers until their next process call need.
class MidiEventBlock {
public:
    MidiEventBlock() = default;
    MidiEventBlock(const MidiEventBlock&) = delete;
    MidiEventBlock& operator=(const MidiEventBlock&) = delete;

    void assign(std::span<const MidiMessage> messages);

    VstEvents* events() { return header_; }
    const std::vector<VstMidiEvent>& midiEvents() const { return midi_; }
    std::size_t size() const { return midi_.size(); }

private:
    std::vector<VstMidiEvent> midi_;
    std::unique_ptr<intptr_t[]> storage_;  // header plus the pointer array
    VstEvents* header_ = nullptr;
};

// A VstMidiEvent as the host fills it: type, byteSize 24, delta, bytes.
VstMidiEvent toVstMidiEvent(const MidiMessage& message);

}  // namespace vsthost
