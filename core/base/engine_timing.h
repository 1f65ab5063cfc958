// The engine's timing values that set-ups and rate rules read.
#pragma once

namespace velmora {

struct EngineTiming {
    double sampleRate = 44100.0;
    double nyquist = 22050.0;
    int tickLength = 13;       // a control tick falls every tickLength + 1 samples
    double hostTempo = 60.0;   // beats per minute, until a host reports one
};

}  // namespace velmora
