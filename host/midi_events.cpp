/*
 * Builds short MIDI messages with their bytes forced into range, then packs them into the block a
 * plug-in receives. Each assign converts the messages into midi_ and lays out a fresh header whose
 * pointers lead into that vector, so the two must be replaced together.
 */
#include "host/midi_events.h"

#include <algorithm>
#include <new>

namespace vsthost {

namespace {

uint8_t statusByte(int kind, int channel) {
    // The channel fills the low four bits: 0x90 with channel 3 gives 0x93, and channel 16 wraps to
    // 0.
    return static_cast<uint8_t>(kind | (channel & 0x0f));
}

// Clamped rather than masked, so 200 becomes 127 and -5 becomes 0. A data byte with its top bit
// set would read as a status byte.
uint8_t dataByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }

}  // namespace

MidiMessage MidiMessage::noteOn(int channel, int note, int velocity, int32_t deltaFrames) {
    return {deltaFrames, statusByte(0x90, channel), dataByte(note), dataByte(velocity)};
}

MidiMessage MidiMessage::noteOff(int channel, int note, int velocity, int32_t deltaFrames) {
    return {deltaFrames, statusByte(0x80, channel), dataByte(note), dataByte(velocity)};
}

MidiMessage MidiMessage::controlChange(int channel, int controller, int value,
                                       int32_t deltaFrames) {
    return {deltaFrames, statusByte(0xb0, channel), dataByte(controller), dataByte(value)};
}

MidiMessage MidiMessage::programChange(int channel, int program, int32_t deltaFrames) {
    return {deltaFrames, statusByte(0xc0, channel), dataByte(program), 0};
}

MidiMessage MidiMessage::pitchBend(int channel, int bend, int32_t deltaFrames) {
    // The 14-bit value is split into 7-bit halves, low half first: the centre, 8192, becomes 0 and
    // 64.
    const int value = std::clamp(bend, 0, 16383);
    return {deltaFrames, statusByte(0xe0, channel), static_cast<uint8_t>(value & 0x7f),
            static_cast<uint8_t>(value >> 7)};
}

VstMidiEvent toVstMidiEvent(const MidiMessage& message) {
    VstMidiEvent event{};
    event.type = kVstMidiType;
    // The size leaves out the type and byteSize fields themselves.
    event.byteSize = static_cast<int32_t>(sizeof(VstMidiEvent) - 2 * sizeof(int32_t));
    event.deltaFrames = message.deltaFrames;
    event.midiData[0] = static_cast<char>(message.status);
    event.midiData[1] = static_cast<char>(message.data1);
    event.midiData[2] = static_cast<char>(message.data2);
    return event;
}

void MidiEventBlock::assign(std::span<const MidiMessage> messages) {
    midi_.clear();
    midi_.reserve(messages.size());
    for (const MidiMessage& message : messages) midi_.push_back(toVstMidiEvent(message));

    // The header declares room for two pointers; the array really holds one
    // per event, so allocate it to fit (at least the declared two).
    const std::size_t slots = std::max<std::size_t>(midi_.size(), 2);
    const std::size_t bytes = offsetof(VstEvents, events) + slots * sizeof(VstEvent*);
    // Rounds up to whole words, so with 8-byte words 40 bytes take 5 and 41 would take 6.
    // Allocating intptr_t also gives the header and its pointers suitable alignment.
    const std::size_t words = (bytes + sizeof(intptr_t) - 1) / sizeof(intptr_t);
    storage_ = std::make_unique<intptr_t[]>(words);
    header_ = new (storage_.get()) VstEvents{};
    header_->numEvents = static_cast<int32_t>(midi_.size());
    VstEvent** slotsBegin = header_->events;
    // Addresses are taken only once midi_ is complete, because growing the vector could move its
    // elements.
    for (std::size_t i = 0; i < midi_.size(); ++i) {
        slotsBegin[i] = reinterpret_cast<VstEvent*>(&midi_[i]);
    }
}

}  // namespace vsthost
