/*
 * Builds HTML fragments for the manual, each returned as a string to be put into the page
 * template. The text comes from two sources that share one parameter numbering: the descriptors of
 * a SynthEffect, and render::catalogueParams(). Small helpers turn a descriptor into the text of a
 * cell, and the table functions walk parameter indices, skip what is not a control and append
 * rows. soundingPrograms switches the program of the synth it is given and puts it back on program
 * 0 at the end.
 */
#include "tools/manual/catalogue_tables.h"

#include <map>
#include <string>
#include <vector>

#include "core/params/modules/signal_module.h"
#include "core/params/param_map.h"
#include "core/plugin/synth_effect.h"
#include "core/params/catalogue/catalogue_names.h"
#include "tools/manual/manual_page.h"

namespace velmora::manual {

namespace {

// The panel area that onPanel tests against: x runs from 0 to 646 and y from 0 to 428.
constexpr int kWindowWidth = 647;
constexpr int kWindowHeight = 429;

// Kinds with a value of their own that a musician sets.
bool isControl(const ParamDesc& d) {
    // A descriptor with an empty name is left out as well, since its table row would have nothing
    // to call it by.
    return d.kind != kModuleWindow && d.kind != kHiddenValue && d.kind != kInfoDisplay && d.name[0] != 0;
}

// Only the control's origin counts, not its size. A control at x 646 is on the panel, one at x 647
// or at a negative position is not.
bool onPanel(const ParamDesc& d) { return d.x >= 0 && d.x < kWindowWidth && d.y >= 0 && d.y < kWindowHeight; }

// A kind without a word of its own falls to "control", so a new kind still gives a filled cell.
const char* kindWord(int kind) {
    switch (kind) {
        case kHorizontalSlider:
        case kTallSlider:
        case kShortSlider: return "slider";
        case kNoteMarker: return "note marker";
        case kOnOffButton: return "switch";
        case kLargeKnob: return "large knob";
        case kSmallKnob: return "small knob";
        case kOptionMenu: return "menu";
        case kLoadButton: return "button";
        case kValueBox: return "value box";
        default: return "control";
    }
}

// The result is HTML already, so callers append it without escaping: -12 becomes "&minus;12".
std::string number(int value) { return value < 0 ? "&minus;" + std::to_string(-value) : std::to_string(value); }

// The switch settles the kinds whose text does not depend on their limits; the others go on to the
// numeric forms below.
std::string rangeOf(const ParamDesc& d) {
    switch (d.kind) {
        case kOnOffButton: return "off, on";
        case kNoteMarker: return "learns a note";
        case kLoadButton: return "load, unload";
        case kOptionMenu: return "a list";
        default: break;
    }
    // A knob of a few whole steps (the two types) picks named settings that the text lists.
    const int span = d.maximum - d.minimum;
    // Both ends count as steps, hence the 1 added: 0 to 4 has a span of 4 and gives "5 steps". A
    // span of 10 or more is written as a range instead.
    if (d.curve == kCurveSteps && span > 0 && span < 10) return std::to_string(span + 1) + " steps";
    return number(d.minimum) + " to " + number(d.maximum);
}

std::string unitOf(const ParamDesc& d) {
    // Works on a copy, so the descriptor stays as it is. Trailing spaces go first, which makes a
    // label of nothing but spaces an empty cell.
    std::string label = d.label;
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return label.empty() ? "" : escaped(label);
}

std::string controllerCell(const ParamDesc& d) {
    // Tested before the controller number, so a control off the panel gets a dash even if it has a
    // controller. An empty cell means that the control is on the panel but has controller 0, that
    // is, none.
    if (!onPanel(d)) return "&mdash;";
    return d.controller ? std::to_string(d.controller) : "";
}

// Rows count from 0 in the code and from 1 on the page.
std::string rowName(int row) { return "row " + std::to_string(row + 1); }

}  // namespace

// Goes over a row's controls twice: first to count how often each name occurs, then to write one
// table row for each name. Name, kind, range and unit are taken from row 1; only the controller
// cells are looked up in each row.
std::string rowControlsTable(SynthEffect& synth) {
    std::string html =
        "<table class=\"catalogue\">\n<thead><tr><th>control</th><th>on the panel</th><th>range shown</th>"
        "<th>unit</th><th>CC row&nbsp;1</th><th>CC row&nbsp;2</th><th>CC row&nbsp;3</th></tr></thead>\n<tbody>\n";
    std::map<std::string, int> slots;  // names that repeat within a row: the modulation slots
    for (int local = 0; local < kRowSize; ++local) {
        const ParamDesc& d = *synth.descriptor(rowParamIndex(0, local));
        if (isControl(d)) ++slots[d.name];
    }
    std::map<std::string, bool> listed;
    for (int local = 0; local < kRowSize; ++local) {
        const ParamDesc& first = *synth.descriptor(rowParamIndex(0, local));
        // The first control with a name stands for all that share it, and its controllers are the
        // ones shown. Looking up an unseen name in the map adds it as false, so the first one
        // passes.
        if (!isControl(first) || listed[first.name]) continue;
        listed[first.name] = true;
        std::string name = escaped(first.name);
        // Three controls with the same name become a single line ending in "(3 slots)".
        if (slots[first.name] > 1) name += " (" + std::to_string(slots[first.name]) + " slots)";
        html += "<tr><td>" + name + "</td><td>" + kindWord(first.kind) + "</td><td>" + rangeOf(first) + "</td><td>" +
                unitOf(first) + "</td>";
        // The same local index means the same control in each row, so only the row number changes
        // here.
        for (int row = 0; row < kNumRows; ++row)
            html += "<td class=\"cc\">" + controllerCell(*synth.descriptor(rowParamIndex(row, local))) + "</td>";
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string globalControlsTable(SynthEffect& synth) {
    std::string html =
        "<table class=\"catalogue\">\n<thead><tr><th>control</th><th>on the panel</th><th>range shown</th>"
        "<th>unit</th><th>CC</th></tr></thead>\n<tbody>\n";
    // The instrument-wide parameters lie before the first row's, so kRowFirst ends the loop.
    for (int index = kGlobalFirst; index < kRowFirst; ++index) {
        const ParamDesc& d = *synth.descriptor(index);
        if (!isControl(d)) continue;
        // The panel position is not tested here, unlike in the row table: a control without a
        // controller gets an empty cell, never a dash.
        html += "<tr><td>" + escaped(d.name) + "</td><td>" + kindWord(d.kind) + "</td><td>" + rangeOf(d) +
                "</td><td>" + unitOf(d) + "</td><td class=\"cc\">" + (d.controller ? std::to_string(d.controller) : "") +
                "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string controllerTable(SynthEffect& synth) {
    // The map keeps controller numbers in ascending order, and the entries of one controller stay
    // in parameter order.
    std::map<int, std::vector<std::string>> driven;
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        const ParamDesc& d = *synth.descriptor(index);
        // Asks only for a controller and a name, not for isControl, so a parameter of a kind the
        // other tables leave out is still listed if a controller drives it.
        if (d.controller == 0 || d.name[0] == 0) continue;
        const ParamLocation where = locateParam(index);
        std::string entry = escaped(d.name);
        // A parameter outside the rows has a negative row and is listed by its name alone.
        if (where.row >= 0) entry += " (" + rowName(where.row) + ")";
        driven[d.controller].push_back(entry);
    }
    std::string html =
        "<table class=\"catalogue controllers\">\n<thead><tr><th>CC</th><th>drives</th></tr></thead>\n<tbody>\n";
    for (const auto& [controller, entries] : driven) {
        std::string list;
        for (const std::string& entry : entries) list += (list.empty() ? "" : ", ") + entry;
        html += "<tr><td class=\"cc\">" + std::to_string(controller) + "</td><td>" + list + "</td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string programList(SynthEffect& synth) {
    // The ordered list does the numbering, from 1, so item 1 is program index 0.
    std::string html = "<ol class=\"programs\">\n";
    for (int p = 0; p < kNumPrograms; ++p) {
        // Zero-filled, so the name reads as empty if the call writes nothing.
        char name[64] = {};
        synth.getProgramNameIndexed(0, p, name);
        html += "<li>" + escaped(name) + "</li>\n";
    }
    return html + "</ol>\n";
}

std::string renderNamesTable() {
    const auto& params = render::catalogueParams();
    std::string html =
        "<table class=\"catalogue\">\n<thead><tr><th>name (row&nbsp;1; rows 2 and 3 alike)</th><th>index row&nbsp;1</th>"
        "<th>row&nbsp;2</th><th>row&nbsp;3</th></tr></thead>\n<tbody>\n";
    for (int local = 0; local < kRowSize; ++local) {
        // A control that only some rows show on the panel (the mix switches, the chain) is listed
        // by the first row that does.
        int shown = -1;
        for (int row = 0; row < kNumRows && shown < 0; ++row)
            if (params[std::size_t(rowParamIndex(row, local))].everyday) shown = row;
        if (shown < 0) continue;
        // The first five characters give way to "row 1", so a name found in row 3 as "row 3 ..."
        // is listed as "row 1 ...". This relies on a prefix of exactly that length; substr throws
        // if a name is shorter than five characters.
        const std::string name = "row 1" + params[std::size_t(rowParamIndex(shown, local))].name.substr(5);
        html += "<tr><td class=\"mono\">" + escaped(name) + "</td>";
        for (int row = 0; row < kNumRows; ++row) {
            const int index = rowParamIndex(row, local);
            // A row that does not show the control gets a dash, although the parameter has an
            // index there too.
            html += "<td class=\"cc\">" + (params[std::size_t(index)].everyday ? std::to_string(index) : "&mdash;") + "</td>";
        }
        html += "</tr>\n";
    }
    for (int index = kGlobalFirst; index < kRowFirst; ++index) {
        if (!params[std::size_t(index)].everyday) continue;
        // A global control has a single index, so the last two cells stay empty to fill the four
        // columns.
        html += "<tr><td class=\"mono\">" + escaped(params[std::size_t(index)].name) + "</td><td class=\"cc\">" +
                std::to_string(index) + "</td><td></td><td></td></tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

std::string automationLimitText(int limit) {
    const auto& params = render::catalogueParams();
    int first = -1, past = 0, everyday = 0;
    for (int index = 0; index < kNumParams; ++index) {
        if (!params[std::size_t(index)].everyday) continue;
        ++everyday;
        // Indices count from 0, so the limit itself is the first one out of reach: with a limit of
        // 512, index 511 is within it and 512 is past it.
        if (index < limit) continue;
        ++past;
        if (first < 0) first = index;
    }
    // The limit must leave at least one panel control at or above it, because the sentence quotes
    // the first of them.
    return std::to_string(past) + " of its " + std::to_string(everyday) + " panel controls lie beyond, from <span class=\"mono\">" +
           escaped(params[std::size_t(first)].name) + "</span> (index " + std::to_string(first) + ") on";
}

std::string soundingPrograms(SynthEffect& synth) {
    std::string html;
    int silent = 0;
    for (int p = 0; p < kNumPrograms; ++p) {
        // signal() is read for the program selected here, so the switch has to come before the
        // rows are examined.
        synth.setProgram(p);
        bool sounds = false;
        for (int row = 0; row < kNumRows; ++row)
            if (synth.signal(row).signalType != kSignalOff) sounds = true;
        // One row with a generator on is enough to list the program; the silent ones are only
        // counted, for the closing words.
        if (!sounds) {
            ++silent;
            continue;
        }
        char name[64] = {};
        synth.getProgramNameIndexed(0, p, name);
        html += (html.empty() ? "" : ", ") + std::string("<b>") + escaped(name) + "</b> (" + std::to_string(p + 1) + ")";
    }
    // Leaves the first program selected, which the picture of the editor taken later in main
    // depends on.
    synth.setProgram(0);
    return html + "; the other " + std::to_string(silent) + " programs start silent, ready to be made";
}

}  // namespace velmora::manual
