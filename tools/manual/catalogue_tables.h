// HTML tables for the manual, made from the instrument's own parameter descriptors and
// program bank, so that the page always matches the plug-in it ships with.
#pragma once

#include <string>

namespace velmora {
class SynthEffect;
}

namespace velmora::manual {

// The controls of a row: name, kind of control, range and unit as the info line shows them,
// and the MIDI controller of each row (a dash where a row's panel does not have the control).
std::string rowControlsTable(SynthEffect& synth);
// The instrument-wide controls, in the same form.
std::string globalControlsTable(SynthEffect& synth);
// Every MIDI controller number that drives parameters, with the parameters it drives.
std::string controllerTable(SynthEffect& synth);
// The programs by number and name.
std::string programList(SynthEffect& synth);

// The rows of parameter names velmora-render takes (its own naming of the catalogue): each
// control of a row with its index in the three rows, then the global controls.
std::string renderNamesTable();
// The first of the controls a musician sets that lies past a host's limit of `limit` automated
// parameters, and how many lie past it, as a sentence fragment.
std::string automationLimitText(int limit);
// The factory programs that sound as they come (any row's generator on), as an HTML list.
std::string soundingPrograms(SynthEffect& synth);

}  // namespace velmora::manual
