#include "engine/setups.h"

#include <cmath>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/modules/modulation_module.h"
#include "core/base/portable_math.h"
#include "core/base/value_math.h"

namespace velmora {

namespace {
constexpr int kCycle = 4096;
// The largest saw shape value: below it the saw's denominator stays positive in double
// arithmetic, so its first sample is never 0/0. Notes reach at most 1 - 5e-6 at 768 kHz.
constexpr double kMaxSawShape = 1.0 - 1e-6;
}  // namespace

bool shapeIsFor(const RowRecord& rec, int signalType, int sampleBits) {
    return rec.shapeType == signalType && (signalType != kSignalSample || rec.shapeBits == sampleBits);
}

void generatorSetup(RowRecord& rec, const SignalModule& m, int signalType, const double* totals,
                    const EngineTiming& timing, int sampleBits) {
    using namespace rowlocal;
    const uint32_t seen = m.changeCount();
    const double semitones =
        (2.0 * clamp01(m.values[kFinetune]) - 1.0) + m.pitchBendSemitones + totals[kDstSigPitch];
    const double width = clamp01(clamp01(m.values[kWidth]) + totals[kDstSigWidth]);
    rec.volume = clamp01(clamp01(m.values[kPreVolume]) + totals[kDstSigVolume]);
    if (seen == rec.signalSeen && semitones == rec.lastSemitones && width == rec.lastWidth &&
        shapeIsFor(rec, signalType, sampleBits))
        return;
    const bool pitchMoved = seen != rec.signalSeen || semitones != rec.lastSemitones;
    rec.lastSemitones = semitones;
    rec.lastWidth = width;
    double w;
    switch (signalType) {
        case kSignalPulse: {
            // As many harmonics as fit below Nyquist, fewer as the width rises.
            const double f0 = rec.baseIncrement * timing.sampleRate / kCycle;
            const double limit = std::floor(timing.nyquist / f0);
            w = std::ceil(66.0 * (1.0 - width) * (1.0 - width)) + 1.0;
            if (w > limit) w = limit;
            break;
        }
        case kSignalSaw: {
            // Brightness falls as the note rises, so the harmonics stay below Nyquist.
            double k = 1.0 - 48.0 * rec.baseIncrement / timing.nyquist;
            if (k < 0) k = 0;
            w = (1.0 - width) * (1.0 - width) * k;
            if (!(w <= kMaxSawShape)) w = kMaxSawShape;
            break;
        }
        case kSignalSample: w = (sampleBits - 2) * width; break;
        default: w = width; break;
    }
    rec.shapeValue = w;
    rec.shapeType = signalType;
    rec.shapeBits = sampleBits;
    if (pitchMoved) rec.pitchRatio = portable::exp2(semitones * (1.0 / 12.0));
    rec.signalSeen = seen;
}

namespace {

// How far a state may lie beyond what the coefficients can produce before it counts as blown
// up: a resonance swept at the speed of a fast envelope stays well inside it.
constexpr double kFilterBoundMargin = 4.0;

FilterBound boundOf(double b0, double b1, double b2, double a1, double a2) {
    FilterBound f{};
    const double input = (std::fabs(b0) + std::fabs(b1) + std::fabs(b2)) * kFilterBoundMargin;
    const double d = a1 * a1 - 4.0 * a2;
    if (d < 0.0) {
        f.complex = true;
        f.limit1 = input / (1.0 - std::sqrt(a2));
        f.ringing = 1.0 / std::sqrt(-0.25 * d);
    } else {
        const double root = std::sqrt(d);
        f.p1 = 0.5 * (-a1 + root);
        f.p2 = 0.5 * (-a1 - root);
        f.limit1 = input / (1.0 - std::fabs(f.p1));
        f.limit2 = input / (1.0 - std::fabs(f.p2));
    }
    return f;
}

}  // namespace

void filterSetup(RowRecord& rec, const FilterModule& m, const double* totals, const double* sine) {
    using namespace rowlocal;
    const uint32_t seen = m.changeCount();
    double f = clamp01(m.values[kFrequency - kFilterFirst]) + totals[kDstFilterFrequency];
    double q = clamp01(m.values[kResonance - kFilterFirst]) + totals[kDstFilterResonance];
    double post = clamp01(m.values[kPostVolume - kFilterFirst]);
    if (m.row == 2) post += totals[kDstFilterVolume];  // only the third row's post volume is modulated
    f = clamp01(f);
    q = clamp01(q);
    rec.postVolume = clamp01(post);
    if (seen == rec.filterSeen && f == rec.lastFrequency && q == rec.lastResonance) return;
    rec.lastFrequency = f;
    rec.lastResonance = q;
    rec.filterSeen = seen;
    if (m.filterType <= kFilterOff || m.filterType > kFilterBandPass) return;  // coefficients stay

    // Corner at (f^3 + 0.0003) x 0.45 x sample rate; Q = 66 (q^3 + 0.0011).
    const double w = (f * f * f + 0.0003) * 2.827433388230814;
    double s, c;
    portable::sinCosFromTable(sine, w, s, c);
    const double alpha = s / ((q * q * q + 0.0011) * 132.0);
    const double g = 1.0 / (1.0 + alpha);
    rec.a1 = -2.0 * c * g;
    rec.a2 = (1.0 - alpha) * g;
    switch (m.filterType) {
        case kFilterLowPass:
            rec.b0 = (1.0 - c) * g * 0.5;
            rec.b1 = (1.0 - c) * g;
            rec.b2 = rec.b0;
            break;
        case kFilterHighPass:
            rec.b0 = (1.0 + c) * g * 0.5;
            rec.b1 = -(1.0 + c) * g;
            rec.b2 = rec.b0;
            break;
        default:  // band pass, unity gain at the centre
            rec.b0 = alpha * g;
            rec.b1 = 0.0;
            rec.b2 = -alpha * g;
            break;
    }
    rec.bound = boundOf(rec.b0, rec.b1, rec.b2, rec.a1, rec.a2);
}

void panSetup(RowRecord& rec, const PanModule& m, const double* totals) {
    const double p = clamp01(clamp01(m.values[0]) + totals[kDstPan]);
    rec.leftGain = std::sqrt(1.0 - p);
    rec.rightGain = std::sqrt(p);
    rec.panSeen = m.changeCount();
}

void forgetSetups(RowRecord& rec, const SignalModule& s, const FilterModule& f, const PanModule& p) {
    rec.signalSeen = s.changeCount() - 1;
    rec.filterSeen = f.changeCount() - 1;
    rec.panSeen = p.changeCount() - 1;
}

}  // namespace velmora
