#include "editor/param_info_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/plugin/synth_effect.h"
#include "core/base/value_math.h"
#include "editor/value_words.h"

namespace velmora {

namespace {

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The value shaped by the descriptor's curve: codes 3, 4 and 5 raise it to the 2nd, 3rd and
// 4th power; a falling range mirrors it before and after.
double shaped(double f, int curve, int range) {
    int power = curve == 3 ? 2 : curve == 4 ? 3 : curve == 5 ? 4 : 1;
    if (power == 1) return f;
    if (range < 0) f = 1.0 - f;
    f = std::pow(f, power);
    if (range < 0) f = 1.0 - f;
    return f;
}

// The whole number shown for x: a ten-thousandth away from zero first, then cut toward zero.
int shownWhole(double x) { return truncToInt(x >= 0 ? x + 0.0001 : x - 0.0001); }

void noteName(char* out, size_t size, int m) {
    if (m < 0 || m >= 128) {
        std::snprintf(out, size, "Er");
        return;
    }
    int semitone = (m - 24) % 12;
    if (semitone < 0) semitone += 12;
    const int octave = int(std::floor((m - 24) / 12.0));
    std::snprintf(out, size, "%s%d", kNoteLetters[semitone], octave);
}

// The body text, or false when the parameter has none (module windows).
bool bodyText(SynthEffect& synth, const ParamLocation& loc, const ParamModule& module, char* body, size_t size) {
    const ParamDesc& d = module.desc(loc.local);
    const double stored = module.value(loc.local);
    const int range = d.maximum - d.minimum;
    const double f = shaped(stored, d.curve, range);
    const int n = shownWhole(f * range + d.minimum);
    const char* name = module.name(loc.local);

    if (std::strcmp(name, "load") == 0) {
        std::snprintf(body, size, "sample load");
    } else if (startsWith(name, "sign")) {
        // What the row plays, which the module derives from the stored value.
        const int type = loc.module == ModuleClass::Signal ? synth.signal(loc.row).signalType.load() : n;
        std::snprintf(body, size, "%s : %s", name, signalTypeName(type));
    } else if (startsWith(name, "filt")) {
        const int type = loc.module == ModuleClass::Filter ? synth.filter(loc.row).filterType.load() : n;
        std::snprintf(body, size, "%s : %s", name, filterTypeName(type));
    } else if (std::strcmp(name, "pan") == 0) {
        char pan[32];
        if (f == 0.5)
            std::snprintf(pan, sizeof pan, "centre");
        else
            std::snprintf(pan, sizeof pan, "%02.0f%% %s", std::fabs(f - 0.5) * 200.0, f < 0.5 ? "left" : "right");
        std::snprintf(body, size, "%s : %s", name, pan);
    } else if (startsWith(name, "mod s")) {
        std::snprintf(body, size, "%s %s", name, sourceName(truncToInt(f)));
    } else if (startsWith(name, "mod d")) {
        std::snprintf(body, size, "%s %s", name, destinationName(truncToInt(f)));
    } else if (d.kind == kOnOffButton) {
        std::snprintf(body, size, "%s : %s", name, n != 0 ? "on" : "off");
    } else if (d.kind == kNoteMarker && startsWith(name, "note")) {
        char note[8];
        noteName(note, sizeof note, d.minimum);
        std::snprintf(body, size, "%s : %s", name, note);
    } else if (d.kind == kNoteMarker) {
        std::snprintf(body, size, "%s : %d", name, d.minimum - 60);
    } else if (d.kind == kModuleWindow) {
        return false;
    } else {
        std::snprintf(body, size, "%s : %d %s", name, n, d.label);
    }
    return true;
}

}  // namespace

void paramInfoText(float value, char* text, void* user) {
    auto* synth = static_cast<SynthEffect*>(user);
    if (!synth || !text) return;
    if (value == kOpeningText) {
        std::snprintf(text, kInfoTextSize, "velmora");
        return;
    }
    const int p = synth->infoParam;
    const ParamLocation loc = locateParam(p);
    const ParamModule* module = synth->moduleFor(loc);
    if (!module) return;
    char body[kInfoTextSize];
    if (!bodyText(*synth, loc, *module, body, sizeof body)) return;
    if (module->row < 0)
        std::snprintf(text, kInfoTextSize, " %s", body);
    else
        std::snprintf(text, kInfoTextSize, " %d : %s", module->row + 1, body);
}

}  // namespace velmora
