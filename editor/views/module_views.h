// What each module window of a row shows, and when: the signal module's previews and flow
// lines, the filter module's flow lines, the envelope module's three stages. Called from the
// modules' draw with the module-local index of the window's parameter; windows not named
// here draw nothing.
#pragma once

namespace gui {
class CDrawContext;
}

namespace velmora {

class SignalModule;
class FilterModule;
class EnvelopeModule;

// sine: the engine's 4096-entry table; halfRate: half the engine's sample rate.
void drawSignalModule(SignalModule& module, int local, gui::CDrawContext& context, const double* sine,
                      double halfRate);
void drawFilterModule(const FilterModule& module, int local, gui::CDrawContext& context);
void drawEnvelopeModule(const EnvelopeModule& module, int local, gui::CDrawContext& context, const double* sine);

}  // namespace velmora
