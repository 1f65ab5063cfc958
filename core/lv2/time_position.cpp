/*
 * Turns the time:Position objects in a block's event sequence into the VST time record that the
 * plug-in gets through its host callback. The instance calls read before it renders and advance
 * after each rendered stretch, so the record describes the start of the stretch while the engine
 * runs. Values that an object leaves out stay as they were, while the validity flags are built
 * afresh for each object.
 */
#include "core/lv2/time_position.h"

#include <cmath>

#include <lv2/atom/util.h>

namespace velmora::lv2 {

namespace {

// A number atom of any of the four kinds, or false.
bool number(const LV2_Atom* atom, const TimeUrids& u, double& out) {
    if (!atom) return false;
    if (atom->type == u.atomFloat) out = reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
    else if (atom->type == u.atomDouble) out = reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
    else if (atom->type == u.atomInt) out = reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
    else if (atom->type == u.atomLong) out = double(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
    else return false;
    // Rejects NaN and infinity; out may already be overwritten by then, so callers use it only on
    // true.
    return std::isfinite(out);
}

}  // namespace

void TimePosition::read(const LV2_Atom_Sequence* sequence, const TimeUrids& u) {
    if (!sequence) return;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, ev) {
        if (ev->body.type != u.atomObject && ev->body.type != u.atomBlank) continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&ev->body);
        if (object->body.otype == u.position) apply(object, u);
    }
}

void TimePosition::apply(const LV2_Atom_Object* object, const TimeUrids& u) {
    const LV2_Atom *frame = nullptr, *speed = nullptr, *bar = nullptr, *barBeat = nullptr;
    const LV2_Atom *beatsPerBar = nullptr, *beatUnit = nullptr, *bpm = nullptr;
    // A key the object lacks leaves its pointer null, which number() answers with false.
    lv2_atom_object_get(object, u.frame, &frame, u.speed, &speed, u.bar, &bar, u.barBeat, &barBeat,
                        u.beatsPerBar, &beatsPerBar, u.beatUnit, &beatUnit, u.beatsPerMinute, &bpm, 0);
    double v;
    const int32_t was = info_.flags;
    info_.flags = vst::kVstNanosValid;
    if (number(bpm, u, v) && v > 0) info_.tempo = v, known_ = true;
    if (known_) info_.flags |= vst::kVstTempoValid;
    if (number(frame, u, v) && v >= 0) info_.samplePos = v;
    if (number(speed, u, v)) speed_ = v;
    double perBar = info_.timeSigNumerator, unit = info_.timeSigDenominator;
    if (number(beatsPerBar, u, v) && v >= 1) perBar = v;
    if (number(beatUnit, u, v) && v >= 1) unit = v;
    info_.timeSigNumerator = int32_t(perBar);
    info_.timeSigDenominator = int32_t(unit);
    info_.flags |= vst::kVstTimeSigValid;
    double barNumber, beat;
    if (number(bar, u, barNumber) && number(barBeat, u, beat)) {
        // Positions in quarter notes, as the host's records count them.
        const double quarterPerBeat = 4.0 / unit;
        // Bars count from 0. In 6/8, bar 2 starts at 2 * 6 * 0.5 = 6 quarters, and beat 3 within
        // it lies at 7.5.
        info_.barStartPos = barNumber * perBar * quarterPerBeat;
        info_.ppqPos = info_.barStartPos + beat * quarterPerBeat;
        info_.flags |= vst::kVstPpqPosValid | vst::kVstBarsValid;
    }
    if (speed_ != 0) info_.flags |= vst::kVstTransportPlaying;
    // The exclusive or finds a play bit that differs from before, so a start and a stop both raise
    // the flag.
    if ((was ^ info_.flags) & vst::kVstTransportPlaying) info_.flags |= vst::kVstTransportChanged;
}

void TimePosition::advance(int frames) {
    // The change flag lasts for one rendered stretch, even while the transport stands still.
    info_.flags &= ~vst::kVstTransportChanged;
    if (speed_ == 0) return;
    info_.samplePos += frames * speed_;
    if (info_.sampleRate > 0) {
        info_.nanoSeconds = info_.samplePos / info_.sampleRate * 1e9;
        // At speed 1, 48000 Hz and 120 beats per minute, 480 frames are 0.01 s, or 0.02 quarters.
        if (info_.flags & vst::kVstPpqPosValid)
            info_.ppqPos += frames * speed_ / info_.sampleRate * info_.tempo / 60.0;
    }
}

}  // namespace velmora::lv2
