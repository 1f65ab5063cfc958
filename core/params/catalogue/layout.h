// Every parameter's descriptor as the catalogue defines it (names, kinds, ranges and the
// positions of the controls), without an instance: for tools such as the skin generator.
#pragma once

#include "core/params/param_desc.h"
#include "core/params/param_map.h"

namespace velmora {

// The keyboard's top-left corner and the origin the global parameters' positions start from.
constexpr int kKeyboardX = 72, kKeyboardY = 368;
constexpr int kGlobalX = 14, kGlobalY = 314;

// The envelope windows' top rows hold the skin's legends (ATTACK, DECAY, SUSTAIN, RELEASE);
// the envelope views draw below them, so that no curve runs through a legend.
constexpr int kEnvelopeLegendRows = 8;

// Fills out[0..kNumParams-1].
void describeAllParams(ParamDesc* out);

}  // namespace velmora
