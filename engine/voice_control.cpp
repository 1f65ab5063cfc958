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
// Scales a 7-bit value to 0..1, so 127 gives 1.0 and 64 gives about 0.504; note velocities use it
// too.
constexpr double kControllerScale = 1.0 / 127.0;
}  // namespace

// The host's tempo drives the synchronised envelope times; a host without time information
// leaves the tempo as it was.
void Engine::updateTempo() {
    Transport transport;
    if (!host_.transport(transport) || !transport.tempoKnown) return;
    const double tempo = transport.tempo;
    // The negated comparison also turns away NaN, which a plain tempo <= 0 test would let through.
    // An unchanged tempo stops here, so the envelopes are notified only when it moves.
    if (!(tempo > 0.0) || tempo > 1e6 || tempo == m_.timing->hostTempo) return;
    m_.timing->hostTempo = tempo;
    for (int r = 0; r < 3; ++r)
        if (m_.envelope[r]->synchronized()) m_.envelope[r]->onChange(6);
}

// Tables and tempo come first, so notes started in this call already use the newest tuning and
// controller map. Queued keyboard notes then go in ahead of the host's events.
void Engine::processEvents(const MidiEvent* events, int count) {
    takeTables();
    updateTempo();
    tempoReadForBlock_ = true;
    drainKeyboard();
    midiInput_.handle(events, count, *this);
}

void Engine::processNoteEnds(const MidiEvent* events, int count) { midiInput_.handleNoteEnds(events, count, *this); }

void Engine::setSource(int source, double value) {
    if (source >= 0 && source < kModSources) sources_[source] = value;
}

void Engine::controlChange(int controller, int value, int offset) {
    // While learning is armed the message is used up: it moves no source, parameter or pedal.
    if (host_.controllerLearnArmed()) {
        host_.learnController(controller);
        return;
    }
    const double v = value * kControllerScale;
    switch (controller) {
        case 1: sources_[kSrcModWheel] = v; break;
        case 2: sources_[kSrcBreath] = v; break;
        case 4: sources_[kSrcFootPedal] = v; break;
        case 11: sources_[kSrcExpressionPedal] = v; break;
        default:
            // Reached only by controllers without a case above: with userController at 1, the
            // wheel still feeds just kSrcModWheel.
            if (controller == m_.global->userController) sources_[kSrcUserCc] = v;
            break;
    }
    if (controller <= 0 || controller >= kMidiControllers) return;  // controller 0 drives no parameter
    // With the hold choice on, the pedal drives voices instead of the parameters mapped to its
    // number.
    if (controller == kSustainController && controllers_.holdPedal) {
        sustain(value >= 64, offset);
        return;
    }
    // A controller's parameters lie side by side in params, from its own start up to the next
    // controller's; equal starts mean it has none.
    for (int k = controllers_.start[controller]; k < controllers_.start[controller + 1]; ++k)
        host_.automate(controllers_.params[k], float(v));
}

void Engine::setControllers(const ControllerMap& map) {
    ControllerTable table;
    buildControllerTable(map, table);
    controllerExchange_.publish(table);
}

void Engine::takeTables() {
    noteExchange_.take(notes_, notesSeen_);
    if (!controllerExchange_.take(controllers_, controllersSeen_)) return;
    midiInput_.pedalEndsNotes = controllers_.holdPedal;
    // A choice switched off while the pedal is down lets go of what it held.
    if (!controllers_.holdPedal && pedalDown_) sustain(false, 0);
}

// Pressing only sets the flag, which noteOff reads to mark voices as sustained. Releasing ends the
// marked voices, except those in another state than playing or new, which just lose the mark.
void Engine::sustain(bool down, int offset) {
    pedalDown_ = down;
    if (down) return;
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        if (!v.sustained) continue;
        v.sustained = false;
        if (v.state == kVoicePlaying || v.state == kVoiceNew) v.beginEnding(MidiInput::clampOffset(offset));
    }
}

// Every row's pitch follows the wheel; it also feeds the "pitch bnd" source, -1..+1.
void Engine::pitchBend(int bend) {
    for (int r = 0; r < 3; ++r) {
        m_.signal[r]->pitchBendSemitones = bend * m_.global->bendScale;
        m_.signal[r]->markDirty();
    }
    // A bend of -8192 gives -1, and 4096 gives 0.5.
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
    // With all voices in use the note is dropped, no voice being taken over. The range tests must
    // stay ahead of the sounds lookup, which they keep within 0..127.
    if (voices_.full() || note < 0 || note > 127 || !notes_.sounds[note]) return;  // a silent key of the tuning
    Voice& v = voices_.voices[voices_.count++];
    memset(&v, 0, sizeof v);
    v.note = note;
    for (int r = 0; r < 3; ++r) rowNoteOn(v, r);
    v.state = kVoiceNew;
    v.startOffset = MidiInput::clampOffset(offset);
    v.keyPitch = note * 0.0078125;
    v.keyVelocity = velocity * kControllerScale;
    // Starts full: by the rule in the kernel's run(), a counter at the tick length is due at once.
    v.tickCounter = m_.timing->tickLength;
    for (int r = 0; r < 3; ++r) controlUpdate(v, r);
    setKeyDisplay(note, true);
}

// Ends or sustains the first matching voice only, so a note sounding twice needs two note-offs.
// The key goes dark even when the pedal holds the voice.
void Engine::noteOff(int note, int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        if (!v.endsOnNoteOff(note)) continue;
        setKeyDisplay(note, false);
        if (pedalDown_)
            v.sustained = true;
        else
            v.beginEnding(MidiInput::clampOffset(offset));
        return;
    }
}

// Overrides the pedal and also resets the end offset of voices already ending; pedalDown_ stays as
// it was.
void Engine::allNotesOff(int offset) {
    for (int i = 0; i < voices_.count; ++i) {
        Voice& v = voices_.voices[i];
        v.endOffset = MidiInput::clampOffset(offset);
        v.releaseAtOnce = false;
        v.state = kVoiceEnding;
        v.sustained = false;
        setKeyDisplay(v.note, false);
    }
}

bool Engine::queueKeyboardNote(int note, int velocity) {
    if (note < 0 || note > 127) return false;
    // Velocity is clamped before narrowing to int8_t, so 200 becomes 127; zero or less becomes 0,
    // which drainKeyboard treats as a note-off.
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
    // The two stores are independent, so a reader may briefly see the new x with the old y.
    mouseX_.store(x, std::memory_order_relaxed);
    mouseY_.store(y, std::memory_order_relaxed);
}

}  // namespace velmora
