// The set-ups that turn parameters, modulation totals and a voice's note into the values the
// per-sample loops use. They run on control ticks, at the start of words and at note-on, and
// keep their results in the voice's row record, so every voice follows its own note.
#pragma once

#include "core/engine_timing.h"
#include "core/modules/filter_module.h"
#include "core/modules/pan_module.h"
#include "core/modules/signal_module.h"
#include "performance/voice.h"

namespace velmora {

// The last coefficients and pitch ratio a row's set-ups computed, with their inputs. Voices
// that play together (a chord) reach the same inputs on the same tick; they take the results
// from here instead of computing the same sine, cosine and power again. Audio thread only.
struct SetupMemo {
    bool filterValid = false;
    int filterType = 0;
    double frequency = 0, resonance = 0;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    bool pitchValid = false;
    double semitones = 0, pitchRatio = 1;
};

// Generator set-up: volume always; shape value and pitch ratio when their inputs moved or the
// module changed since this voice's last set-up. sampleBits is the loaded sample's bit depth.
void generatorSetup(RowRecord& rec, const SignalModule& module, const double* totals, const EngineTiming& timing,
                    int sampleBits, SetupMemo& memo);

// Filter set-up: post volume always; coefficients when frequency or resonance moved or the
// module changed since this voice's last set-up.
void filterSetup(RowRecord& rec, const FilterModule& module, const double* totals, SetupMemo& memo);

// Pan set-up: the voice's equal-power gains from "pan" plus the "mix pan" total.
void panSetup(RowRecord& rec, const PanModule& module, const double* totals);

// A fresh voice's set-ups count as changes whatever the module's count.
void forgetSetups(RowRecord& rec, const SignalModule& s, const FilterModule& f, const PanModule& p);

}  // namespace velmora
