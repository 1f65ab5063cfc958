/*
 * Chooses what each window of a signal, filter or envelope module shows, from the window's local
 * index and the module's current state. The window's descriptor gives the rectangle, and the
 * drawing itself is left to the view functions. Several windows are pieces of connecting lines
 * that appear or stay blank with the routing, so together they trace the path in use. An index
 * without a window draws nothing.
 */
#include "editor/views/module_views.h"

#include "core/params/catalogue/layout.h"
#include "core/params/modules/envelope_module.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/signal_module.h"
#include "core/base/value_math.h"
#include "editor/views/envelope_view.h"
#include "editor/views/key_range_view.h"
#include "editor/views/sample_view.h"
#include "editor/views/waveform_view.h"
#include "editor/views/window_line.h"

namespace velmora {

namespace {

// Signal module windows.
constexpr int kSigWin = 12, kSigLn1Win = 13, kSigLn3Win = 15, kRangeWin = 16;
constexpr int kMixUpWin = 17, kMixPr1Win = 18, kMixPr2Win = 19;
// Filter module windows.
constexpr int kMixPanWin = 5, kChaWin1 = 6, kChaWin5 = 10, kEnvWin1 = 11, kEnvWin3 = 13;
// Envelope module windows and values.
constexpr int kAttWindow = 7, kDecWindow = 8, kRelWindow = 9;
// Indices for module.value(), not windows; they must keep step with the order of the module's
// parameters.
constexpr int kAttack = 0, kDecay = 1, kRelease = 2, kSustain = 3, kSineAmount = 5;
// The last row takes no chain from below.
constexpr int kLastRow = 2;

constexpr int kWidth = 2;

}  // namespace

void drawSignalModule(SignalModule& module, int local, gui::CDrawContext& context, const double* sine,
                      double halfRate) {
    // Read before the index is checked, so local must be one the module has a descriptor for.
    const ViewRect view = ViewRect::of(module.desc(local));
    const bool signalOn = module.signalType != kSignalOff;
    if (local == kSigWin) {
        if (module.signalType == kSignalSample)
            drawSampleView(context, view, module.sample, module.values);
        else if (signalOn)
            drawWaveform(context, view, module.signalType, module.value(kWidth), sine, halfRate);
    } else if (local >= kSigLn1Win && local <= kSigLn3Win) {
        if (signalOn) drawWindowLine(context, view);
    } else if (local == kRangeWin) {
        drawKeyRange(context, view,
                     {module.keyRangeLower, module.keyRangeUpper, module.transposeNote, module.noteOfSample});
    } else if (local == kMixUpWin) {
        // The line from the row above into this one: only a row that mixes into one has it.
        if (module.row != 0 && module.mixMode != kMixNone) drawWindowLine(context, view);
    } else if (local == kMixPr1Win) {
        drawWindowLine(context, view);
    } else if (local == kMixPr2Win) {
        // The exact opposite of the kMixUpWin test, so one of the two windows has a line and the
        // other is blank. Row 0 has no row above it and counts as unmixed whatever its mixMode.
        if (module.row == 0 || module.mixMode == kMixNone) drawWindowLine(context, view);
    }
}

void drawFilterModule(const FilterModule& module, int local, gui::CDrawContext& context) {
    // A chain value set on the last row is ignored: row 2 with chain 1 still draws kMixPanWin and
    // leaves kChaWin1 to kChaWin5 blank.
    const bool chained = module.row != kLastRow && module.chain != 0;
    const ViewRect view = ViewRect::of(module.desc(local));
    if (local == kMixPanWin) {
        if (!chained) drawWindowLine(context, view);
    } else if (local >= kChaWin1 && local <= kChaWin5) {
        if (chained) drawWindowLine(context, view);
    } else if (local >= kEnvWin1 && local <= kEnvWin3) {
        drawWindowLine(context, view);
    }
}

void drawEnvelopeModule(const EnvelopeModule& module, int local, gui::CDrawContext& context, const double* sine) {
    if (local < kAttWindow || local > kRelWindow) return;
    EnvelopeShape shape;
    shape.attack = clamp01(module.value(kAttack));
    shape.decay = clamp01(module.value(kDecay));
    shape.release = clamp01(module.value(kRelease));
    shape.sustain = clamp01(module.value(kSustain));
    shape.sineAmount = clamp01(module.value(kSineAmount));
    // Not limited like the others; wobbleStep bounds the step it derives from the rate.
    shape.sineRate = module.sineRate;
    ViewRect view = ViewRect::of(module.desc(local));
    // Top and height change by the same amount, so the bottom edge stays put and the curve keeps
    // clear of the legend rows.
    view.y += kEnvelopeLegendRows;
    view.h -= kEnvelopeLegendRows;
    // Attack comes before the sine test because it needs no table; without one, decay and release
    // stay blank.
    if (local == kAttWindow)
        drawAttackView(context, view, shape);
    else if (!sine)
        return;
    else if (local == kDecWindow)
        drawDecayView(context, view, shape, sine);
    else
        drawReleaseView(context, view, shape, sine);
}

}  // namespace velmora
