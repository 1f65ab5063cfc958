/*
 * Builds the benchmark patches by writing host parameter values row by row through setRowParam.
 * Each patch starts from a blank program, and the small helpers then set one group of a row's
 * parameters each. The tail patch is the full patch with some values overwritten, so a change to
 * the full patch carries over to it.
 */
#include "bench/patches.h"

#include "core/params/catalogue/row_catalogue.h"

namespace velmora::bench {

namespace {

using namespace rowlocal;

// Host values of the stepped parameters.
constexpr float kPulse = 0.25f, kSaw = 0.5f;
constexpr float kLowPass = 1.0f / 3.0f, kBandPass = 1.0f;
constexpr float kOn = 1.0f;
// Unlike the values above, these are plain numbers that slot() passes on as floats without
// scaling.
enum : int { kEnvRow1 = 1, kEnvRow2 = 2, kEnvRow3 = 3 };
enum : int { kToPitch = 1, kToWidth = 2, kToFilterFrequency = 4 };
// A slot amount of a (-1..+1) is stored as (a + 1) / 2.
constexpr float amount(float a) { return (a + 1.0f) * 0.5f; }

// The first program that no factory sound occupies: every parameter at its default.
constexpr int kBlankProgram = 4;

// Both volumes are the same for every row, so the rows differ only in the arguments.
void row(BenchSynth& s, int r, float type, float width, float filterType, float frequency, float resonance,
         float pan) {
    s.setRowParam(r, kSignalType, type);
    s.setRowParam(r, kWidth, width);
    s.setRowParam(r, kPreVolume, 0.8f);
    s.setRowParam(r, kFilterType, filterType);
    s.setRowParam(r, kFrequency, frequency);
    s.setRowParam(r, kResonance, resonance);
    s.setRowParam(r, kPostVolume, 0.9f);
    s.setRowParam(r, kPan, pan);
}

// Release comes before sustain here; all four are floats, so swapped arguments would still
// compile.
void envelope(BenchSynth& s, int r, float attack, float decay, float release, float sustain) {
    s.setRowParam(r, kAttack, attack);
    s.setRowParam(r, kDecay, decay);
    s.setRowParam(r, kRelease, release);
    s.setRowParam(r, kSustain, sustain);
}

// Slot k's three parameters lie k places after the first of their kind. An amount of -0.3 is
// stored as 0.35, and 0 as 0.5.
void slot(BenchSynth& s, int r, int k, int source, int destination, float a) {
    s.setRowParam(r, kModSourceFirst + k, float(source));
    s.setRowParam(r, kModDestFirst + k, float(destination));
    s.setRowParam(r, kModAmountFirst + k, amount(a));
}

}  // namespace

void loadFullPatch(BenchSynth& s, bool swing) {
    s.setProgram(kBlankProgram);
    row(s, 0, kSaw, 0.3f, kLowPass, 0.6f, 0.3f, 0.3f);
    row(s, 1, kPulse, 0.5f, kBandPass, 0.5f, 0.4f, 0.7f);
    row(s, 2, kSaw, 0.4f, kLowPass, 0.7f, 0.2f, 0.5f);
    envelope(s, 0, 0.9f, 0.3f, 0.3f, 0.6f);
    envelope(s, 1, 0.85f, 0.4f, 0.35f, 0.5f);
    envelope(s, 2, 0.8f, 0.3f, 0.3f, 0.7f);
    if (swing) {
        s.setRowParam(2, kSineTime, 0.5f);
        s.setRowParam(2, kSineAmount, 0.3f);
    }

    // Sources count rows from 1 and setRowParam from 0, so kEnvRow3 is the envelope of row 2. It
    // drives four of these six slots, which is why swinging that one envelope keeps set-ups in all
    // three rows busy.
    slot(s, 0, 0, kEnvRow3, kToFilterFrequency, 0.5f);
    slot(s, 0, 1, kEnvRow1, kToWidth, -0.3f);
    slot(s, 1, 0, kEnvRow3, kToFilterFrequency, 0.4f);
    slot(s, 1, 1, kEnvRow2, kToWidth, 0.3f);
    slot(s, 2, 0, kEnvRow3, kToWidth, -0.4f);
    slot(s, 2, 1, kEnvRow3, kToPitch, 0.1f);

    s.setRowParam(0, kChain, kOn);    // row 0's filtered signal into row 1's filter
    s.setRowParam(2, kRingMod, kOn);  // row 2 ring modulates row 1
}

// The overrides must follow loadFullPatch, which sets the same resonance, releases and slots.
void loadTailPatch(BenchSynth& s) {
    loadFullPatch(s, false);
    // Source 0 switches a slot off; its destination and amount stay as they were.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) s.setRowParam(r, kModSourceFirst + k, 0.0f);
    s.setRowParam(0, kResonance, 0.5f);
    s.setRowParam(0, kRelease, 0.05f);
    s.setRowParam(1, kRelease, 1.0f);
    s.setRowParam(2, kRelease, 1.0f);
}

}  // namespace velmora::bench
