// The URIDs an instance needs, mapped once when it is made.
#pragma once

#include <lv2/urid/urid.h>

#include "core/lv2/midi_out.h"
#include "core/lv2/time_position.h"
#include "core/params/param_map.h"

namespace velmora::lv2 {

struct Urids {
    LV2_URID midiEvent, atomPath, atomString, atomInt, atomChunk;
    LV2_URID stateValues, stateSample[kNumRows], stateProgram, stateNames;
    LV2_URID stateControllers, stateScale, stateKeyMapping;
    TimeUrids time;
    MidiOutUrids out;
};

Urids mapUrids(LV2_URID_Map* map);

}  // namespace velmora::lv2
