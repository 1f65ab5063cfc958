/*
 * Describes each library sound in one line, worked out from its parameter values. libraryList goes
 * through the categories, loads each matching sound into a record and collects phrases from
 * rowText for the rows and from touchText for the mod wheel and aftertouch. Both return an empty
 * string when there is nothing to tell, and such phrases are dropped. The phrases are plain text;
 * escaping happens once, when the finished line goes into the HTML.
 */
#include "tools/manual/library_list.h"

#include <cstring>
#include <vector>

#include "core/base/value_math.h"
#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/params/catalogue/value_words.h"
#include "core/params/param_map.h"
#include "core/params/programs/sound_library.h"
#include "tools/manual/manual_page.h"

namespace velmora::manual {

namespace {

using namespace rowlocal;

// Numbers of modulation sources, compared in touchText with the source stored in each slot.
constexpr int kModWheel = 5, kMonoAftertouch = 8;

float valueOf(const ProgramRecord& record, int row, int local) { return record.valueOf(rowParamIndex(row, local)); }

std::string noteText(int note) {
    char text[8];
    noteName(text, sizeof text, note);
    return text;
}

// "row 2: saw, ring-modulating row 1, notes C3 and up"
std::string rowText(const ProgramRecord& record, int row) {
    // Choices are stored as fractions and scaled back to a number: 0.5 * 4 gives type 2, and 1.0
    // gives type 4.
    const int type = truncToInt(valueOf(record, row, kSignalType) * 4);
    const int filter = truncToInt(valueOf(record, row, kFilterType) * 3);
    // A row without a generator still plays if the row before it is chained into it, so it is
    // described as "the chain" rather than skipped. The first row has none before it.
    const bool chainedInto = row > 0 && truncToInt(valueOf(record, row - 1, kChain)) != 0;
    if (type == 0 && !chainedInto) return "";
    std::string text = "row " + std::to_string(row + 1) + ": " + (type ? signalTypeName(type) : "the chain");
    if (row > 0) {
        // The first switch that is on decides the wording, so frequency modulation wins over ring
        // modulation and both win over plain mixing.
        const char* mix = truncToInt(valueOf(record, row, kFreqMod))   ? "frequency-modulating"
                          : truncToInt(valueOf(record, row, kRingMod)) ? "ring-modulating"
                          : truncToInt(valueOf(record, row, kSigMix))  ? "mixed into"
                                                                       : nullptr;
        // The zero-based index of this row is also the page's number for the row before it: index
        // 1, shown as row 2, acts on "row 1".
        if (mix) text += std::string(", ") + mix + " row " + std::to_string(row);
    }
    if (filter) text += std::string(" through a ") + filterTypeName(filter);
    // The last row has no row to chain into. For index 0 the target is shown as "row 2".
    if (row < kNumRows - 1 && truncToInt(valueOf(record, row, kChain))) text += ", chained into row " + std::to_string(row + 2);
    const int low = truncToInt(valueOf(record, row, kKeyLow)), high = truncToInt(valueOf(record, row, kKeyHigh));
    // 0 and 127 mean no limit on that side, so a row open at both ends says nothing about notes.
    if (low > 0 && high < 127) text += ", notes " + noteText(low) + " to " + noteText(high);
    else if (low > 0) text += ", notes " + noteText(low) + " and up";
    else if (high < 127) text += ", notes up to " + noteText(high);
    return text;
}

// "mod wheel: flt freq, sig width"
std::string touchText(const ProgramRecord& record, int source, const char* name) {
    std::vector<std::string> destinations;
    for (int row = 0; row < kNumRows; ++row)
        for (int slot = 0; slot < kModSlots; ++slot) {
            if (truncToInt(valueOf(record, row, kModSourceFirst + slot)) != source) continue;
            // An amount of exactly 0.5 is the middle of the range and counts as no modulation, so
            // the slot is passed over.
            if (valueOf(record, row, kModAmountFirst + slot) == 0.5f) continue;
            const std::string d = destinationName(truncToInt(valueOf(record, row, kModDestFirst + slot)));
            // Destinations are compared by name, so one reached from several slots or rows is told
            // once, in the order first met.
            bool known = false;
            for (const std::string& e : destinations) known = known || e == d;
            if (!known) destinations.push_back(d);
        }
    if (destinations.empty()) return "";
    std::string text = std::string(name) + ": ";
    for (std::size_t i = 0; i < destinations.size(); ++i) text += (i ? ", " : "") + destinations[i];
    return text;
}

}  // namespace

std::string libraryList() {
    std::string html;
    for (int k = 0; k < libraryCategoryCount(); ++k) {
        html += "<h3>" + escaped(libraryCategory(k)) + "</h3>\n<ul class=\"library\">\n";
        for (int i = 0; i < librarySoundCount(); ++i) {
            const LibrarySound& sound = librarySound(i);
            // Every category scans the whole library, which keeps its sounds in library order.
            if (std::strcmp(sound.category, libraryCategory(k)) != 0) continue;
            ProgramRecord record;
            loadLibrarySound(sound, record);
            std::vector<std::string> parts;
            for (int row = 0; row < kNumRows; ++row)
                if (std::string t = rowText(record, row); !t.empty()) parts.push_back(t);
            // These phrases follow those of the rows, the mod wheel before aftertouch.
            for (const auto& [source, name] : {std::pair{kModWheel, "mod wheel"}, std::pair{kMonoAftertouch, "aftertouch"}})
                if (std::string t = touchText(record, source, name); !t.empty()) parts.push_back(t);
            std::string line;
            for (std::size_t p = 0; p < parts.size(); ++p) line += (p ? "; " : "") + parts[p];
            html += "<li><b>" + escaped(sound.name) + "</b> &mdash; " + escaped(line) + "</li>\n";
        }
        html += "</ul>\n";
    }
    return html;
}

}  // namespace velmora::manual
