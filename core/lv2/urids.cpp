/*
 * Asks the host for the number of each URI that the instance uses and gathers the numbers in one
 * struct, so that later code can compare integers instead of strings.
 */
#include "core/lv2/urids.h"

#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include "core/lv2/uris.h"

namespace velmora::lv2 {

// The map must not be null, as every lookup goes through it.
Urids mapUrids(LV2_URID_Map* m) {
    auto u = [m](const char* uri) { return m->map(m->handle, uri); };
    Urids r{};
    r.midiEvent = u(LV2_MIDI__MidiEvent);
    r.atomPath = u(LV2_ATOM__Path);
    r.atomString = u(LV2_ATOM__String);
    r.atomInt = u(LV2_ATOM__Int);
    r.atomChunk = u(LV2_ATOM__Chunk);
    r.stateValues = u(VELMORA_LV2_STATE_VALUES);
    const char* samples[kNumRows] = {VELMORA_LV2_STATE_SAMPLE "1", VELMORA_LV2_STATE_SAMPLE "2",
                                     VELMORA_LV2_STATE_SAMPLE "3"};
    // Row 0 takes the key ending in 1. The keys have to match those listed in the bundle's Turtle
    // text.
    for (int row = 0; row < kNumRows; ++row) r.stateSample[row] = u(samples[row]);
    r.stateProgram = u(VELMORA_LV2_STATE_PROGRAM);
    r.stateNames = u(VELMORA_LV2_STATE_NAMES);
    r.stateControllers = u(VELMORA_LV2_STATE_CONTROLLERS);
    r.stateScale = u(VELMORA_LV2_STATE_SCALE);
    r.stateKeyMapping = u(VELMORA_LV2_STATE_KEY_MAPPING);
    TimeUrids& t = r.time;
    t.position = u(LV2_TIME__Position);
    t.frame = u(LV2_TIME__frame);
    t.speed = u(LV2_TIME__speed);
    t.bar = u(LV2_TIME__bar);
    t.barBeat = u(LV2_TIME__barBeat);
    t.beatsPerBar = u(LV2_TIME__beatsPerBar);
    t.beatUnit = u(LV2_TIME__beatUnit);
    t.beatsPerMinute = u(LV2_TIME__beatsPerMinute);
    t.atomFloat = u(LV2_ATOM__Float);
    t.atomDouble = u(LV2_ATOM__Double);
    // Reuses the number mapped above, since a URI has one number per host.
    t.atomInt = r.atomInt;
    t.atomLong = u(LV2_ATOM__Long);
    t.atomObject = u(LV2_ATOM__Object);
    t.atomBlank = u(LV2_ATOM__Blank);
    // Filled by position, so the order here has to follow the order of the fields in MidiOutUrids.
    r.out = {u(LV2_ATOM__Sequence), t.atomObject, r.midiEvent, u(LV2_STATE__StateChanged)};
    return r;
}

}  // namespace velmora::lv2
