// The LV2 state of an instance: what the ports do not hold. Every program value (so a song
// restores its hidden values: markers, channel, loop, anything the ports leave out), each
// row's sample file through the host's state:mapPath (stored relative to the song, so the
// song folder can move), the current program and the 33 program names. Restoring sets the
// values in parameter order as a program change does, so the load point loads the samples.
#pragma once

#include <lv2/state/state.h>

namespace velmora::lv2 {

LV2_State_Status saveState(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                           uint32_t flags, const LV2_Feature* const* features);
LV2_State_Status restoreState(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                              uint32_t flags, const LV2_Feature* const* features);

}  // namespace velmora::lv2
