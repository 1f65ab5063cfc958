// Set-ups of several voices computed together over lanes, for the control ticks that fall due
// for several voices at the same frame. Each lane performs the operations of the scalar set-up
// (setups.h) in the same order, so every voice gets exactly what its own set-up gives.
#pragma once

#include "engine/setups.h"

namespace velmora {

// filterCoefficients for records rec[0..n) from in[0..n), in pairs where both have the same
// filter type.
void filterCoefficientsTogether(RowRecord* const* rec, const FilterInputs* in, int n, const double* sine);

}  // namespace velmora
