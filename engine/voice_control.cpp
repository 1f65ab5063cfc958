// The engine's side of MIDI and the on-screen keyboard: voices start and end, controllers feed
// the modulation sources and the parameters that carry their number, the keys light up, and
// the host's tempo reaches the synchronised envelopes.
#include <algorithm>
#include <cstring>

#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/params/param_map.h"
#include "engine/engine.h"

namespace velmora {

namespace {
constexpr double kControllerScale = 1.0 / 127.0;
}  // namespace

// The host's tempo drives the synchronised envelope times; a host without time information
// leaves the tempo as it was.
void Engine::updateTempo() {
    Transport transport;
    if (!host_.transport(transport) || !transport.tempoKnown) return;
    const double tempo = transport.tempo;
    if (!(tempo > 0.0) || tempo > 1e6 || tempo == m_.timing->hostTempo) return;
    m_.timing->hostTempo = tempo;
    for (int r = 0; r < 3; ++r)
        if (m_.envelope[r]->synchronized()) m_.envelope[r]->onChange(6);
}

void Engine::processEvents(const MidiEvent* events, int count) {
    updateTempo();
    tempoReadForBlock_ = true;
    drainKeyboard();
    midiInput_.handle(events, count, *this);
}

void Engine::processNoteEnds(const MidiEvent* events, int count) { midiInput_.handleNoteEnds(events, count, *this); }

void Engine::setSource(int source, double value) {
    if (source >= 0 && source < kModSources) sources_[source] = value;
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
    v.startOffset = MidiInput::clampOffset(offset);
    v.keyPitch = note * 0.0078125;
    v.keyVelocity = velocity * kControllerScale;
    v.tickCounter = m_.timing->tickLength;
    for (int r = 0; r < 3; ++r) controlUpdate(v, r);
    setKeyDisplay(note, true);
}

void Engine::noteOff(int note, int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        if (!v.endsOnNoteOff(note)) continue;
        setKeyDisplay(note, false);
        v.beginEnding(MidiInput::clampOffset(offset));
        return;
    }
}

void Engine::allNotesOff(int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        v.endOffset = MidiInput::clampOffset(offset);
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
