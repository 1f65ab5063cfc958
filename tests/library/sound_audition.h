// Plays a program through the built plug-in as a host would (the program as a chunk into the
// current program, then notes, the mod wheel and aftertouch) and measures what comes out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/params/programs/program_bank.h"

namespace velmora::test {

constexpr int kBands = 27;  // third octaves from 50 Hz to 20 kHz

// One render's measures.
struct Take {
    double peakDb = -200;                 // the larger channel's peak, dBFS
    double centroidHz = 0;                // spectral centroid of the held part
    std::array<double, kBands> bands{};   // band levels of the held part, dB
    std::vector<double> contour;          // level in 50 ms steps, dB
};

struct Audition {
    // note: the audition note at velocity 127; chord: its major triad; soft: the note at
    // velocity 20; modWheel, aftertouch: the note with either at full.
    Take note, chord, soft, modWheel, aftertouch;
};

// The audition note of a sound: basses low, everything else at middle C.
int auditionNote(const std::string& category);

// Renders the record's program through the plug-in at `path`. Returns false with `error`.
bool audition(const std::string& pluginPath, const ProgramRecord& record, int note, Audition& result,
              std::string& error);

// Band levels relative to the loudest band, floored 60 dB below it.
std::array<double, kBands> spectrumShape(const Take& take);
// RMS difference in dB between two spectra (shapes) and between two contours (each relative to
// its own loudest step, floored at -60 dB).
double spectrumDistance(const Take& a, const Take& b);
double contourDistance(const Take& a, const Take& b);
// How far a take differs from another in level or spectrum, as a player hears a control.
double changeDb(const Take& from, const Take& to);

}  // namespace velmora::test
