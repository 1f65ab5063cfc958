// What MIDI input asks of the voices: notes start and end, controllers, the wheel, pressure.
#pragma once

namespace velmora {

class VoiceActions {
public:
    virtual ~VoiceActions() = default;
    // offset: the frame within the block, never negative.
    virtual void noteOn(int note, int velocity, int offset) = 0;
    virtual void noteOff(int note, int offset) = 0;
    virtual void allNotesOff(int offset) = 0;
    virtual void controlChange(int controller, int value, int offset) = 0;
    virtual void pitchBend(int bend) = 0;  // -8192..8191
    // A modulation source that MIDI sets directly (the aftertouch sources), 0..1.
    virtual void setSource(int source, double value) = 0;
};

}  // namespace velmora
