// The host's tempo and transport as the plug-in object asks for them (VstTimeInfo), kept from
// the time:Position objects of the event input and carried forward between them.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "core/vst/aeffect.h"

namespace velmora::lv2 {

struct TimeUrids {
    LV2_URID position, frame, speed, bar, barBeat, beatsPerBar, beatUnit, beatsPerMinute;
    LV2_URID atomFloat, atomDouble, atomInt, atomLong, atomObject, atomBlank;
};

class TimePosition {
public:
    void setSampleRate(double rate) { info_.sampleRate = rate; }
    // Reads the position objects of the block's sequence (the last one counts).
    void read(const LV2_Atom_Sequence* sequence, const TimeUrids& urids);
    // After a block of this many frames: a rolling transport moves on.
    void advance(int frames);
    const vst::VstTimeInfo& info() const { return info_; }

private:
    void apply(const LV2_Atom_Object* object, const TimeUrids& urids);
    vst::VstTimeInfo info_{0, 44100, 0, 0, 120, 0, 0, 0, 4, 4, 0, 0, 0, 0};
    double speed_ = 0;
    bool known_ = false;
};

}  // namespace velmora::lv2
