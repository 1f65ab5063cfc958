// Driving a plug-in instance as a host's audio thread would.
#pragma once

#include <cstdint>
#include <vector>

#include "core/plugin/synth_effect.h"
#include "tests/support/signal_measures.h"

namespace velmora::test {

// Renders `frames` frames in blocks of `block`, handing each block its events as the host's list.
Stereo render(SynthEffect& synth, const std::vector<MidiAt>& events, int64_t frames, int block = 256,
              bool replacing = true);

}  // namespace velmora::test
