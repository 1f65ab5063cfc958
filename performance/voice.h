// One sounding note and its state in each of the three rows.
#pragma once

#include <cstdint>

namespace velmora {

constexpr int kMaxVoices = 9;

// What a voice's filter coefficients can make of their input and of the state they start
// from. Driven by inputs no larger than X, the output stays within X x gain (gain bounds the
// sum of the magnitudes of the impulse response). On top of that comes the state's free
// response: what the state alone rings on to with no further input, whose largest size the
// poles give (word_state.h). It dies away by `decay` a sample (the largest pole radius), and
// by tickFade over a control tick's samples (set by the engine, which knows the tick).
struct FilterBound {
    double gain;
    bool complexPoles;
    double pole1, pole2;  // real poles, pole2 the one nearer 0
    double spread;        // complex poles: 1 / (4 r^2 sin^2 theta); real ones: 1 / (pole1 - pole2)
    double reach;         // real poles: 1 / (1 - |pole2|)
    double decay;
    double tickFade;
};

// A generator's running state and the values its per-sample loop reads, as the voice record
// keeps them between words and a word's loop works on them.
struct GeneratorState {
    double phase;          // cycle steps; frames for samples; the held value for noise
    double baseIncrement;  // steps per sample for the note, moved by glide
    double glideLeft;      // samples of glide still to go (a whole number)
    double glideStep;
    double amplitude;      // set on ticks
    double pitchRatio;
    double noiseHold;      // samples until the next noise value (counts up to 0)
    uint32_t noiseSeed;    // this voice's own random sequence
};

// A biquad's history.
struct FilterState {
    double x1, x2, y1, y2;
    double inputPeak;  // the largest input the filter has had since note-on
    double heldGain;   // the largest gain of the recent coefficients, fading as their state dies away
    double recentSize;     // the largest size of the state at recent changes, fading change by change
    uint32_t growthSteps;  // whether each of the last eight changes grew the size (bit 0 the last)
};

// What the filter set-up gives the per-sample loop.
struct FilterCoefficients {
    double b0, b1, b2, a1, a2;
    FilterBound bound;  // of the coefficients
    double postVolume;
};

// Access to the state parts of a record or a word's state, so that loading and storing a
// word is a plain assignment of each part.
template <typename T>
struct StateParts {
    GeneratorState& generator() { return static_cast<T&>(*this); }
    const GeneratorState& generator() const { return static_cast<const T&>(*this); }
    FilterState& filterState() { return static_cast<T&>(*this); }
    const FilterState& filterState() const { return static_cast<const T&>(*this); }
    FilterCoefficients& coefficients() { return static_cast<T&>(*this); }
    const FilterCoefficients& coefficients() const { return static_cast<const T&>(*this); }
};

// A voice's state in one row. Besides the generator, filter and envelope state, it keeps the
// results of its own set-ups and the inputs they came from, so that every voice follows the
// parameters and its own note.
struct RowRecord : GeneratorState, FilterState, FilterCoefficients, StateParts<RowRecord> {
    // Generator.
    double shapeValue;
    int32_t shapeType, shapeBits;  // the generator and sample bit depth shapeValue was made for
    double rowActive;      // 1.0 when the note lies in the row's key range

    // Envelope.
    double envLevel;
    double envStage;       // whole part: 0 attack, 1 decay, 2 sustain, 3 release, 4+ ended
    // Attack and release rates from the row's own modulation, for every word that steps this
    // envelope; where not held, the module's rates apply.
    double heldAttack, heldRelease;
    bool attackHeld, releaseHeld;

    // Set-up results and the inputs they were computed from.
    double volume;
    double lastSemitones, lastWidth;
    double lastFrequency, lastResonance;
    double leftGain, rightGain;
    double blockTotals[10];  // the non-envelope modulation the set-ups last saw
    uint32_t signalSeen, filterSeen, panSeen;  // module change counts the set-ups last saw
};

enum VoiceState : int32_t {
    kVoicePlaying = 0,
    kVoiceNew = 1,
    kVoiceEnding = 2,
    kVoiceNewEnding = 3,
    kVoiceFinished = 4,
};

struct Voice {
    int32_t note;
    int32_t state;
    int32_t startOffset;   // frame of the block the voice starts at (while new)
    int32_t endOffset;     // frame from which it releases (in the block the note-off came in)
    int32_t tickCounter;
    bool releaseAtOnce;    // the note-off came in an earlier block: release at the first tick
    bool sustained;        // its key is up and the hold pedal keeps it sounding
    double keyVelocity;    // velocity / 127
    double keyPitch;       // note / 128
    RowRecord rows[3];

    bool isNew() const { return state & kVoiceNew; }
    bool isEnding() const { return state == kVoiceEnding || state == kVoiceNewEnding; }
    // A note-off for n ends this voice: it plays n and is not ending yet.
    bool endsOnNoteOff(int n) const { return note == n && !sustained && (state == kVoicePlaying || state == kVoiceNew); }
    // A note-off at frame offset of the block: the release starts at the first tick from it on.
    void beginEnding(int offset) {
        endOffset = offset;
        releaseAtOnce = false;
        state = state == kVoiceNew ? kVoiceNewEnding : kVoiceEnding;
    }
};

// The voices in the order of their note-ons; finished voices leave at the end of a block.
struct VoiceList {
    Voice voices[kMaxVoices];
    int count = 0;

    bool full() const { return count >= kMaxVoices; }
    // Removes finished voices, keeping the order of the others.
    void removeFinished() {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (voices[i].state != kVoiceFinished) voices[kept++] = voices[i];
        count = kept;
    }
};

}  // namespace velmora
