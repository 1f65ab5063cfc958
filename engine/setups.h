// The set-ups that turn parameters, modulation totals and a voice's note into the values the
// per-sample loops use. They run on control ticks, at the start of words and at note-on, and
// keep their results in the voice's row record, so every voice follows its own note.
#pragma once

#include "core/base/engine_timing.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/pan_module.h"
#include "core/params/modules/signal_module.h"
#include "engine/word_state.h"
#include "performance/voice.h"

namespace velmora {

// Generator set-up: volume always; shape value and pitch ratio when their inputs moved or the
// module changed since this voice's last set-up. signalType is the type of the generator that
// plays the result (the module's type when the word began), sampleBits the loaded sample's bit
// depth; the record keeps both with the shape value.
void generatorSetup(RowRecord& rec, const SignalModule& module, int signalType, const double* totals,
                    const EngineTiming& timing, int sampleBits);

// True when the record's shape value was made for another generator than signalType with
// sampleBits: the set-up must run again before that generator's first sample.
bool shapeIsFor(const RowRecord& rec, int signalType, int sampleBits);

// Filter set-up: post volume always; coefficients when frequency or resonance moved or the
// module changed since this voice's last set-up. sine is the oscillators' sine table.
void filterSetup(RowRecord& rec, const FilterModule& module, const double* totals, const double* sine);

// The filter set-up in two parts, so that the coefficients of the voices ticking together can
// be computed together (setups_lanes.h): filterInputs does all but the coefficients and is
// true when they must be computed from `in`; filterCoefficients computes them and their bound
// into the record.
bool filterInputs(RowRecord& rec, const FilterModule& module, const double* totals, FilterInputs& in);
void filterCoefficients(FilterCoefficients& rec, const FilterInputs& in, const double* sine);

// What a filter's coefficients can make of their input and of their state (voice.h).
FilterBound boundOf(double b0, double b1, double b2, double a1, double a2);

// Pan set-up: the voice's equal-power gains from "pan" plus the "mix pan" total.
void panSetup(RowRecord& rec, const PanModule& module, const double* totals);

// A fresh voice's set-ups count as changes whatever the module's count.
void forgetSetups(RowRecord& rec, const SignalModule& s, const FilterModule& f, const PanModule& p);

}  // namespace velmora
