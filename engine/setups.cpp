#include "engine/setups.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// The impulse response of the filter, h0 = b0, h1 = b1 - a1 b0, h2 = b2 - a1 h1 - a2 h0 and from
// there the two-pole ringing of (h2, h1), is bounded in sum of magnitudes two ways: |h0| + |h1|
// plus that ringing summed mode by mode (tight for resonant filters, loose where the poles
// nearly meet), and |b0| + |b1| + |b2| times the bound of the two-pole part,
// 1 / ((1 - |p1|)(1 - |p2|)), for poles p1, p2 (roots of z^2 + a1 z + a2). The smaller one is
// the gain. The rest describes the poles for the state's free response (voice.h).
namespace {
[[gnu::always_inline]] inline FilterBound boundOfInline(double b0, double b1, double b2, double a1, double a2) {
    const double h0 = b0, h1 = b1 - a1 * b0, h2 = b2 - a1 * h1 - a2 * h0;
    const double d = a1 * a1 - 4.0 * a2;
    FilterBound f{};
    double modes, poles;
    if (d < 0.0) {
        // |h(2 + k)| <= r^k |m| / sin theta with |m|^2 = h2^2 + a1 h2 h1 + a2 h1^2.
        const double r = std::sqrt(a2);
        const double sinTheta = std::sqrt(-0.25 * d) / r;
        const double m = std::sqrt(std::max(0.0, h2 * h2 + a1 * h2 * h1 + a2 * h1 * h1));
        modes = m / (sinTheta * (1.0 - r));
        poles = 1.0 / ((1.0 - r) * (1.0 - r));
        f.complexPoles = true;
        f.spread = -1.0 / d;
        f.decay = r;
    } else {
        // h(2 + k) = (p1^(k+1) (h2 - p2 h1) - p2^(k+1) (h2 - p1 h1)) / (p1 - p2); p2 is the
        // pole nearer 0.
        const double root = std::sqrt(d);
        double p1 = 0.5 * (-a1 + root), p2 = 0.5 * (-a1 - root);
        if (std::fabs(p2) > std::fabs(p1)) std::swap(p1, p2);
        const double r1 = std::fabs(p1), r2 = std::fabs(p2);
        modes = (std::fabs(h2 - p2 * h1) * r1 / (1.0 - r1) + std::fabs(h2 - p1 * h1) * r2 / (1.0 - r2)) / root;
        poles = 1.0 / ((1.0 - r1) * (1.0 - r2));
        f.complexPoles = false;
        f.pole1 = p1, f.pole2 = p2;
        f.spread = 1.0 / root;  // infinite where the poles meet
        f.reach = 1.0 / (1.0 - r2);
        f.decay = r1;
    }
    const double direct = (std::fabs(b0) + std::fabs(b1) + std::fabs(b2)) * poles;
    // A bound of the modes that is not a number (poles that meet) leaves the other.
    f.gain = std::min(direct, std::fabs(h0) + std::fabs(h1) + modes);
    return f;
}
}  // namespace

FilterBound boundOf(double b0, double b1, double b2, double a1, double a2) { return boundOfInline(b0, b1, b2, a1, a2); }

void filterSetup(RowRecord& rec, const FilterModule& m, const double* totals, const double* sine) {
    FilterInputs in;
    if (filterInputs(rec, m, totals, in)) filterCoefficients(rec, in, sine);
}

bool filterInputs(RowRecord& rec, const FilterModule& m, const double* totals, FilterInputs& in) {
    using namespace rowlocal;
    const uint32_t seen = m.changeCount();
    double f = clamp01(m.values[kFrequency - kFilterFirst]) + totals[kDstFilterFrequency];
    double q = clamp01(m.values[kResonance - kFilterFirst]) + totals[kDstFilterResonance];
    double post = clamp01(m.values[kPostVolume - kFilterFirst]);
    if (m.row == 2) post += totals[kDstFilterVolume];  // only the third row's post volume is modulated
    f = clamp01(f);
    q = clamp01(q);
    rec.postVolume = clamp01(post);
    if (seen == rec.filterSeen && f == rec.lastFrequency && q == rec.lastResonance) return false;
    rec.lastFrequency = f;
    rec.lastResonance = q;
    rec.filterSeen = seen;
    in = {f, q, m.filterType};
    return in.type > kFilterOff && in.type <= kFilterBandPass;  // otherwise the coefficients stay
}

void filterCoefficients(FilterCoefficients& rec, const FilterInputs& in, const double* sine) {
    const double f = in.frequency, q = in.resonance;
    // Corner at (f^3 + 0.0003) x 0.45 x sample rate; Q = 66 (q^3 + 0.0011).
    const double w = (f * f * f + 0.0003) * 2.827433388230814;
    double s, c;
    portable::sinCosFromTable(sine, w, s, c);
    const double alpha = s / ((q * q * q + 0.0011) * 132.0);
    const double g = 1.0 / (1.0 + alpha);
    rec.a1 = -2.0 * c * g;
    rec.a2 = (1.0 - alpha) * g;
    switch (in.type) {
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
    rec.bound = boundOfInline(rec.b0, rec.b1, rec.b2, rec.a1, rec.a2);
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
