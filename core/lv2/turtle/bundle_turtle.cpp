/*
 * Builds the four Turtle texts of the bundle as strings; it writes no file itself. The texts share
 * one set of tables, filled on first use: parameter descriptions, port map and factory programs.
 * They refer to each other only by names that are computed afresh at each place: a preset's URI in
 * the manifest must equal the one on its data, and a symbol in a preset must equal the one in the
 * port list. A change to a naming helper therefore changes all texts together, but whatever a host
 * saved under the old symbols or URIs no longer matches.
 */
#include "core/lv2/turtle/bundle_turtle.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/layout.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/lv2/port_map.h"
#include "core/lv2/uris.h"
#include "core/params/modules/modulation_module.h"
#include "core/params/programs/program_bank.h"
#include "core/params/programs/sound_library.h"
#include "core/params/catalogue/value_words.h"
#include "core/params/catalogue/catalogue_names.h"

namespace velmora::lv2 {

namespace {

// A Turtle prefix holds only in the document that declares it, so each of the four texts starts
// with this block. A prefix used anywhere below has to be declared here, or the text does not
// parse.
const char kPrefixes[] =
    "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
    "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix time:  <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n"
    "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n\n";

const char kPlugin[] = "<" VELMORA_LV2_URI ">";

// Gives a Turtle string literal with its quotes. A double quote in the text would end the literal
// early and a backslash would start an escape, so both get a backslash in front.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Shortest text that reads back as the same float.
std::string number(float v) {
    char buffer[32];
    // Nine significant digits tell any two floats apart, so every finite value ends with an exact
    // text. 0.1f already passes at six digits as 0.1; 16777216 fails at six and seven and passes
    // at eight.
    for (int digits = 6; digits <= 9; ++digits) {
        snprintf(buffer, sizeof buffer, "%.*g", digits, double(v));
        if (strtof(buffer, nullptr) == v) break;
    }
    // 16777216 goes on to become 16777216.0, while 1e+06 has its e and stays. The n in the search
    // matches inf and nan, which get no suffix either.
    std::string text = buffer;
    // Turtle reads a number without '.' or 'e' as an integer; keep every value a decimal.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

// The URI counts from one with two digits: program 0 is #preset01 and program 32 is #preset33.
// Both the manifest and the preset data take it from here.
std::string presetUri(int program) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, "<" VELMORA_LV2_PRESET_PREFIX "%02d>", program + 1);
    return buffer;
}

// A name as a URI fragment: "Hi-Hat" becomes "hi-hat", "Bass and Lead" "bass-and-lead".
std::string slugOf(const std::string& name) {
    std::string out;
    for (char c : name) {
        // The character functions are defined only for unsigned char values and EOF, so a char
        // that may be negative is cast first.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '-') {
            // A run of other characters gives a single hyphen, and none at the start; one left at
            // the end is removed after the loop. "(Warm) Pad!" gives "warm-pad".
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

// The sound's name alone makes the URI, without its category, so names have to differ in their
// slugs even across categories.
std::string libraryUri(const LibrarySound& sound) { return "<" VELMORA_LV2_LIBRARY_PREFIX + slugOf(sound.name) + ">"; }
std::string bankUri(const char* category) { return "<" VELMORA_LV2_BANK_PREFIX + slugOf(category) + ">"; }

// A port symbol from the catalogue's name: "row 2 mod 3 amount" becomes "row2_mod3_amount".
std::string symbolOf(const std::string& name) {
    std::string out;
    bool gap = false;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // A gap becomes an underscore only before a letter, so a number joins the word it
            // follows: "row 2" gives "row2", and the gap after the 2 in "row 2 mod" gives
            // "row2_mod". A gap at the very start leaves nothing.
            if (gap && !out.empty() && std::isalpha(static_cast<unsigned char>(c))) out += '_';
            out += char(std::tolower(static_cast<unsigned char>(c)));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

std::string capitalised(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The tables behind all four texts. The constructor fills the descriptions first, because the port
// map is built from them.
struct Catalogue {
    std::vector<ParamDesc> desc = std::vector<ParamDesc>(kNumParams);
    PortMap map;
    std::vector<ProgramRecord> bank = std::vector<ProgramRecord>(kNumPrograms);
    Catalogue() {
        describeAllParams(desc.data());
        buildPortMap(desc.data(), map);
        ProgramRecord records[kNumPrograms];
        // Every record gets the contents of a new program first, so whatever the factory set-up
        // leaves untouched is still defined.
        for (ProgramRecord& r : records) r.setNew();
        initFactoryPrograms(records);
        for (int p = 0; p < kNumPrograms; ++p) bank[p] = records[p];
    }
};

// The tables are built on the first call and kept until the program ends, so references into them
// stay valid between calls.
const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

// The entries of a port that picks one of a list, by name.
std::vector<std::string> entriesOf(int index, const ParamDesc& d) {
    using namespace rowlocal;
    const int l = locateParam(index).rowLocal;
    std::vector<std::string> out;
    // The position in the list is also the port value. The last branch takes every parameter that
    // is not a signal type, filter type or modulation source for a destination, so a new kind of
    // list needs its own branch here. An entry count of zero leaves the list empty, which
    // controlPort reads as "not a list".
    for (int k = 0; k < entryCount(index, d); ++k)
        out.push_back(l == kSignalType   ? signalTypeName(k)
                      : l == kFilterType ? filterTypeName(k)
                      : l >= kModSourceFirst && l < kModSourceFirst + kModSlots ? sourceName(k)
                                                                                 : destinationName(k));
    return out;
}

// The port's unit as the units extension names it, with the text hosts show its values in.
std::string unitOf(int index, const ParamDesc& d) {
    // An empty result means that no unit is written. The user controller is recognised by its
    // index, and only after the label tests have found nothing.
    const std::string label = d.label;
    if (label == "%") return "units:pc";
    if (label == "ms") return "units:ms";
    if (label == "cents") return "units:cent";
    if (label == "semitones") return "units:semitone12TET";
    // The user controller's value is a controller number.
    if (index == kGlobalFirst + globallocal::kUserCc)
        return "[\n      a units:Unit ;\n      rdfs:label \"MIDI controller\" ;\n      units:symbol \"CC\" ;\n"
               "      units:render \"CC %.0f\"\n    ]";
    return "";
}

std::string controlPort(int port, int index) {
    const Catalogue& c = catalogue();
    const ParamDesc& d = c.desc[index];
    const PortScale& scale = c.map.scale[port];
    const std::string& name = render::catalogueParams()[index].name;
    const float lo = scale.lowest(), hi = scale.highest();
    // The default is the first factory program's value, converted to the port's scale. It is then
    // held between minimum and maximum, since a default outside the port's range would contradict
    // the description.
    float value = scale.toPort(c.bank[0].valueOf(index));
    std::vector<std::string> entries = entriesOf(index, d);
    if (value < lo) value = lo;
    if (value > hi) value = hi;

    // Each later property begins with the " ;" that ends the one before it. Optional properties
    // can thus be left out without leaving a stray separator before the closing bracket.
    std::string t = "  [\n    a lv2:InputPort , lv2:ControlPort ;\n";
    t += "    lv2:index " + std::to_string(kFirstControlPort + port) + " ;\n";
    t += "    lv2:symbol " + quoted(symbolOf(name)) + " ;\n";
    t += "    lv2:name " + quoted(capitalised(name)) + " ;\n";
    t += "    lv2:default " + number(value) + " ;\n";
    t += "    lv2:minimum " + number(lo) + " ;\n";
    t += "    lv2:maximum " + number(hi);
    if (d.kind == kOnOffButton) t += " ;\n    lv2:portProperty lv2:toggled";
    if (!entries.empty()) {
        // Scale points run from 0.0 to the number of entries less one, in list order. The list is
        // marked as integer here, so the branch for whole-numbered scales is only for ports
        // without entries.
        t += " ;\n    lv2:portProperty lv2:enumeration , lv2:integer";
        for (size_t k = 0; k < entries.size(); ++k)
            t += " ;\n    lv2:scalePoint [ rdfs:label " + quoted(entries[k]) + " ; rdf:value " + number(float(k)) + " ]";
    } else if (scale.whole && !scale.toggle) {
        t += " ;\n    lv2:portProperty lv2:integer";
    }
    // A list or an on/off button gets no unit even if its label names one, as its value is a
    // choice and not a quantity.
    if (const std::string unit = unitOf(index, d); entries.empty() && !unit.empty() && d.kind != kOnOffButton)
        t += " ;\n    units:unit " + unit;
    return t + "\n  ]";
}

// Every program value, as the state's values key holds them (little-endian floats), in base64:
// hosts read such a literal as an atom:Chunk.
std::string valuesChunk(const ProgramRecord& record) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    for (float v : record.values) {
        uint32_t bits;
        // Copying the bits and shifting them out low byte first gives the same bytes on any host,
        // whatever its own byte order. 1.0f is 0x3F800000 and gives 00 00 80 3F.
        memcpy(&bits, &v, sizeof bits);
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(bits >> (8 * b)));
    }
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, written as four digits of six bits. Missing bytes at the end
        // count as zero bits and their digits are replaced by "=". The four bytes of 1.0f alone
        // would give "AACA" and then "Pw==".
        const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A preset's data: its label, every port's value and the whole program as the state holds it.
std::string presetData(const std::string& uri, const ProgramRecord& record) {
    const Catalogue& c = catalogue();
    std::string t = uri + "\n  a pset:Preset ;\n  lv2:appliesTo " + kPlugin + " ;\n  rdfs:label " + quoted(record.name) +
                    " ;\n  lv2:port";
    for (int k = 0; k < c.map.count; ++k) {
        const int index = c.map.param[k];
        // The symbol comes from the same catalogue name and the same function as in controlPort,
        // which is how the host finds the port. The comma goes before every entry but the first.
        t += std::string(k ? " ," : "") + "\n    [ lv2:symbol " + quoted(symbolOf(render::catalogueParams()[index].name)) +
             " ; pset:value " + number(c.map.scale[k].toPort(record.valueOf(index))) + " ]";
    }
    // The whole program, hidden values included, as the state restores a song's.
    return t + " ;\n  state:state [\n    <" VELMORA_LV2_STATE_VALUES "> \"" + valuesChunk(record) +
           "\"^^xsd:base64Binary\n  ] .\n\n";
}

}  // namespace

std::string manifestTurtle() {
    std::string t = kPrefixes;
    t += std::string(kPlugin) + "\n  a lv2:Plugin , lv2:InstrumentPlugin ;\n  lv2:binary <Velmora.so> ;\n"
         "  rdfs:seeAlso <Velmora.ttl> .\n\n";
    t += "<" VELMORA_LV2_UI_URI ">\n  a ui:X11UI ;\n  ui:binary <Velmora_ui.so> ;\n  rdfs:seeAlso <Velmora.ttl> .\n";
    // The manifest holds only what a host needs to list a preset. The port values and state stand
    // under the same URI in the file that rdfs:seeAlso names.
    for (int p = 0; p < kNumPrograms; ++p)
        t += "\n" + presetUri(p) + "\n  a pset:Preset ;\n  lv2:appliesTo " + kPlugin + " ;\n  rdfs:label " +
             quoted(catalogue().bank[p].name) + " ;\n  rdfs:seeAlso <presets.ttl> .\n";
    // The library: a bank for each category, each sound a preset in its category's bank.
    for (int k = 0; k < libraryCategoryCount(); ++k)
        t += "\n" + bankUri(libraryCategory(k)) + "\n  a pset:Bank ;\n  rdfs:label " + quoted(libraryCategory(k)) +
             " .\n";
    for (int i = 0; i < librarySoundCount(); ++i) {
        const LibrarySound& sound = librarySound(i);
        // The link to the bank is the slug of the sound's category, so that category has to give
        // the same slug as one of the bank entries above.
        t += "\n" + libraryUri(sound) + "\n  a pset:Preset ;\n  lv2:appliesTo " + kPlugin + " ;\n  rdfs:label " +
             quoted(sound.name) + " ;\n  pset:bank " + bankUri(sound.category) + " ;\n  rdfs:seeAlso <library.ttl> .\n";
    }
    return t;
}

std::string pluginTurtle() {
    std::string t = kPrefixes;
    t += std::string(kPlugin) +
         "\n  a lv2:Plugin , lv2:InstrumentPlugin , doap:Project ;\n"
         "  doap:name \"Velmora\" ;\n"
         "  doap:maintainer [ foaf:name \"Morvex SI\" ] ;\n"
         "  rdfs:comment \"A polyphonic synthesizer: three rows of generator, filter, envelope and modulation that "
         "feed and modulate each other, nine voices, samples from WAV and AIFF files.\" ;\n"
         "  lv2:minorVersion 0 ;\n  lv2:microVersion 1 ;\n"
         "  lv2:requiredFeature urid:map ;\n"
         "  lv2:optionalFeature opts:options ;\n"
         "  opts:supportedOption bufsz:maxBlockLength ;\n"
         "  lv2:extensionData state:interface ;\n"
         "  ui:ui <" VELMORA_LV2_UI_URI "> ;\n";
    // The three fixed ports take indexes 0 to 2 and open the port list. The list stays open, and
    // each port added after them brings its own leading comma.
    t += "  lv2:port [\n    a lv2:InputPort , atom:AtomPort ;\n    atom:bufferType atom:Sequence ;\n"
         "    atom:supports midi:MidiEvent , time:Position ;\n    lv2:designation lv2:control ;\n"
         "    lv2:index 0 ;\n    lv2:symbol \"events\" ;\n    lv2:name \"Events\"\n  ] , [\n"
         "    a lv2:OutputPort , lv2:AudioPort ;\n    lv2:index 1 ;\n    lv2:symbol \"out_l\" ;\n"
         "    lv2:name \"Out L\"\n  ] , [\n    a lv2:OutputPort , lv2:AudioPort ;\n    lv2:index 2 ;\n"
         "    lv2:symbol \"out_r\" ;\n    lv2:name \"Out R\"\n  ]";
    const PortMap& map = catalogue().map;
    // The control ports follow in the order of the port map, so k is both the place in the map and
    // the offset from the first control port.
    for (int k = 0; k < map.count; ++k) t += " ,\n" + controlPort(k, map.param[k]);
    // What the editor plays and edits goes out as MIDI, with the word that a sample loaded in
    // the editor changed the state.
    t += " , [\n    a lv2:OutputPort , atom:AtomPort ;\n    atom:bufferType atom:Sequence ;\n"
         "    atom:supports midi:MidiEvent , state:StateChanged ;\n"
         "    lv2:index " + std::to_string(map.midiOutPort()) + " ;\n    lv2:symbol \"midi_out\" ;\n"
         "    lv2:name \"MIDI Out\"\n  ] .\n\n";
    // The UI cannot open without the parent window and instance access, hence required features;
    // it does without the optional ones. Instance access is written as a full URI because the
    // prefix block has no short form for it.
    t += "<" VELMORA_LV2_UI_URI ">\n  a ui:X11UI ;\n"
         "  lv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
         "  lv2:optionalFeature ui:resize , ui:noUserResize , opts:options , urid:map ;\n"
         "  opts:supportedOption ui:scaleFactor ;\n"
         "  lv2:extensionData ui:idleInterface .\n";
    // The keys of the plug-in's state, which presets and saved songs hold.
    const char* const keys[][2] = {
        {VELMORA_LV2_STATE_VALUES, "program values"},
        {VELMORA_LV2_STATE_SAMPLE "1", "row 1 sample"},
        {VELMORA_LV2_STATE_SAMPLE "2", "row 2 sample"},
        {VELMORA_LV2_STATE_SAMPLE "3", "row 3 sample"},
        {VELMORA_LV2_STATE_PROGRAM, "program number"},
        {VELMORA_LV2_STATE_NAMES, "program names"},
        {VELMORA_LV2_STATE_CONTROLLERS, "MIDI controller map"},
        {VELMORA_LV2_STATE_SCALE, "Scala scale"},
        {VELMORA_LV2_STATE_KEY_MAPPING, "Scala keyboard mapping"},
    };
    for (const auto& key : keys)
        t += std::string("\n<") + key[0] + ">\n  a rdf:Property ;\n  rdfs:label " + quoted(key[1]) + " .\n";
    return t;
}

std::string presetsTurtle() {
    std::string t = kPrefixes;
    for (int p = 0; p < kNumPrograms; ++p) t += presetData(presetUri(p), catalogue().bank[p]);
    return t;
}

std::string libraryTurtle() {
    std::string t = kPrefixes;
    for (int i = 0; i < librarySoundCount(); ++i) {
        // A fresh record for each sound keeps values of the previous one from carrying over.
        ProgramRecord record;
        loadLibrarySound(librarySound(i), record);
        t += presetData(libraryUri(librarySound(i)), record);
    }
    return t;
}

}  // namespace velmora::lv2
