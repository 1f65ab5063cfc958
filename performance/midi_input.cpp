// MIDI from the host and the on-screen keyboard: voices start and end, controllers feed the
// modulation sources and the parameters that carry their number, the keys light up.
#include <algorithm>
#include <cstring>

#include "core/catalogue/keyboard_catalogue.h"
#include "core/param_map.h"
#include "engine/engine.h"

namespace velmora {

namespace {

constexpr double kControllerScale = 1.0 / 127.0;
constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;
bool isNoteOn(const vst::VstMidiEvent& e) {
    return (uint8_t(e.midiData[0]) & 0xF0) == 0x90 && (e.midiData[2] & 0x7F) != 0;
}
// A note-off (or a note-on of velocity 0), all notes off or all sound off.
bool endsNotes(const vst::VstMidiEvent& e) {
    const int status = uint8_t(e.midiData[0]) & 0xF0;
    const int d1 = e.midiData[1] & 0x7F;
    return status == 0x80 || (status == 0x90 && (e.midiData[2] & 0x7F) == 0) ||
           (status == 0xB0 && (d1 == kAllNotesOff || d1 == kAllSoundOff));
}

}  // namespace

// Offsets are kept as the host gave them, only never negative; the block that renders them
// clamps them into its frames.
int Engine::clampOffset(int offset) const { return offset < 0 ? 0 : offset; }

// The host's tempo drives the synchronised envelope times; a host without time information
// leaves the tempo as it was.
void Engine::updateTempo() {
    const vst::VstTimeInfo* info = host_.timeInfo(vst::kVstTempoValid);
    if (!info || !(info->flags & vst::kVstTempoValid)) return;
    const double tempo = info->tempo;
    if (!(tempo > 0.0) || tempo > 1e6 || tempo == m_.timing->hostTempo) return;
    m_.timing->hostTempo = tempo;
    for (int r = 0; r < 3; ++r)
        if (m_.envelope[r]->synchronized()) m_.envelope[r]->onChange(6);
}

int32_t Engine::processEvents(const vst::VstEvents* events) {
    updateTempo();
    tempoReadForBlock_ = true;
    drainKeyboard();
    if (!events || events->numEvents <= 0) return 1;

    PendingEvent* order = eventOrder_;
    int n = 0;
    const int total = std::min<int>(events->numEvents, kMaxEventsPerCall);
    for (int i = 0; i < total; ++i) {
        const vst::VstEvent* e = events->events[i];
        if (!e || e->type != vst::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(e);
        const bool on = isNoteOn(*midi);
        order[n++] = {clampOffset(midi->deltaFrames), on ? 0 : 1, on ? i : -i, midi};
    }
    std::sort(order, order + n, [](const PendingEvent& a, const PendingEvent& b) {
        if (a.delta != b.delta) return a.delta < b.delta;
        if (a.group != b.group) return a.group < b.group;
        return a.key < b.key;
    });

    for (int k = 0; k < n; ++k) handleEvent(*order[k].event, order[k].delta);

    // Beyond the pending list's capacity only what ends notes is handled, in list order, so no
    // note hangs and the work stays bounded; the rest of such a list is dropped.
    for (int i = total; i < events->numEvents; ++i) {
        const vst::VstEvent* e = events->events[i];
        if (!e || e->type != vst::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst::VstMidiEvent*>(e);
        if (endsNotes(*midi)) handleEvent(*midi, clampOffset(midi->deltaFrames));
    }
    return 1;
}

void Engine::handleEvent(const vst::VstMidiEvent& e, int offset) {
    const int status = uint8_t(e.midiData[0]) & 0xF0;
    const int d1 = e.midiData[1] & 0x7F, d2 = e.midiData[2] & 0x7F;
    switch (status) {
        case 0x80: noteOff(d1, offset); break;
        case 0x90:
            if (d2 > 0)
                noteOn(d1, d2, offset);
            else
                noteOff(d1, offset);
            break;
        case 0xA0: sources_[kSrcPolyAftertouch] = d2 * kControllerScale; break;
        case 0xB0:
            if (d1 == kAllNotesOff)
                allNotesOff(offset);
            else
                controlChange(d1, d2);
            break;
        case 0xD0: sources_[kSrcMonoAftertouch] = d1 * kControllerScale; break;
        case 0xE0: pitchBend((d2 - 64) * 128 + d1); break;
        default: break;
    }
}

void Engine::controlChange(int controller, int value) {
    const double v = value * kControllerScale;
    switch (controller) {
        case 1: sources_[kSrcModWheel] = v; break;
        case 2: sources_[kSrcBreath] = v; break;
        case 4: sources_[kSrcFootPedal] = v; break;
        case 11: sources_[kSrcExpressionPedal] = v; break;
        default:
            if (controller == m_.global->userController) sources_[kSrcUserCc] = v;
            break;
    }
    if (controller <= 0 || controller >= kControllers) return;  // controller 0 drives no parameter
    for (int k = controllerStart_[controller]; k < controllerStart_[controller + 1]; ++k)
        host_.automate(controllerParams_[k], float(v));
}

void Engine::mapControllers() {
    int count[kControllers] = {};
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        const int c = host_.controllerOf(index);
        if (c > 0 && c < kControllers) ++count[c];
    }
    controllerStart_[0] = 0;
    for (int c = 0; c < kControllers; ++c) controllerStart_[c + 1] = int16_t(controllerStart_[c] + count[c]);
    int next[kControllers];
    for (int c = 0; c < kControllers; ++c) next[c] = controllerStart_[c];
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        const int c = host_.controllerOf(index);
        if (c > 0 && c < kControllers) controllerParams_[next[c]++] = int16_t(index);
    }
}

// Every row's pitch follows the wheel; it also feeds the "pitch bnd" source, -1..+1.
void Engine::pitchBend(int bend) {
    for (int r = 0; r < 3; ++r) {
        m_.signal[r]->pitchBendSemitones = bend * m_.global->bendScale;
        m_.signal[r]->markDirty();
    }
    sources_[kSrcPitchBend] = bend / 8192.0;
}

void Engine::setKeyDisplay(int note, bool on) {
    if (note < kKeyboardLowestNote || note > kKeyboardHighestNote) return;
    const float v = on ? 1.0f : 0.0f;
    const int lower = lowerKeyParam(note);
    if (lower >= 0) host_.automate(lower, v);
    host_.automate(note - kKeyboardLowestNote, v);
}

void Engine::noteOn(int note, int velocity, int offset) {
    if (host_.noteLearnArmed()) host_.learnNote(note);
    if (voices_.full()) return;
    Voice& v = voices_.voices[voices_.count++];
    memset(&v, 0, sizeof v);
    v.note = note;
    for (int r = 0; r < 3; ++r) rowNoteOn(v, r);
    v.state = kVoiceNew;
    v.startOffset = clampOffset(offset);
    v.keyPitch = note * 0.0078125;
    v.keyVelocity = velocity * kControllerScale;
    v.tickCounter = m_.timing->tickLength;
    for (int r = 0; r < 3; ++r) controlUpdate(v, r);
    setKeyDisplay(note, true);
}

void Engine::noteOff(int note, int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        if (v.note != note || (v.state != kVoicePlaying && v.state != kVoiceNew)) continue;
        setKeyDisplay(note, false);
        v.endOffset = clampOffset(offset);
        v.releaseAtOnce = false;
        v.state = v.state == kVoiceNew ? kVoiceNewEnding : kVoiceEnding;
        return;
    }
}

void Engine::allNotesOff(int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        v.endOffset = clampOffset(offset);
        v.releaseAtOnce = false;
        v.state = kVoiceEnding;
        setKeyDisplay(v.note, false);
    }
}

bool Engine::queueKeyboardNote(int note, int velocity) {
    if (note < 0 || note > 127) return false;
    return keyboardNotes_.push({int8_t(note), int8_t(std::clamp(velocity, 0, 127))});
}

void Engine::drainKeyboard() {
    KeyboardNote k;
    while (keyboardNotes_.pop(k)) {
        if (k.velocity > 0)
            noteOn(k.note, k.velocity, 0);
        else
            noteOff(k.note, 0);
    }
}

void Engine::setMouseSources(double x, double y) {
    mouseX_.store(x, std::memory_order_relaxed);
    mouseY_.store(y, std::memory_order_relaxed);
}

}  // namespace velmora
