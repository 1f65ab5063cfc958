/*
 * Turns a parameter's stored value into display text. valueText shapes the value, scales it to the
 * display range and picks the wording by the parameter's name first and its control kind after.
 * hostValueText answers for keys and for kinds without text itself, takes the rest from valueText
 * and passes on only the words, not the form.
 */
#include "core/params/modules/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/text_copy.h"
#include "core/base/value_math.h"
#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/params/catalogue/value_words.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/signal_module.h"

namespace velmora {

namespace {

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The value shaped by the descriptor's curve: codes 3, 4 and 5 raise it to the 2nd, 3rd and
// 4th power; a falling range mirrors it before and after.
double shaped(double f, int curve, int range) {
    // A power of 2 turns 0.25 into 0.0625 on a rising range; on a falling one it gives 1 - 0.75 *
    // 0.75 = 0.4375.
    int power = curve == 3 ? 2 : curve == 4 ? 3 : curve == 5 ? 4 : 1;
    if (power == 1) return f;
    if (range < 0) f = 1.0 - f;
    f = std::pow(f, power);
    if (range < 0) f = 1.0 - f;
    return f;
}

// The whole number shown for x: a ten-thousandth away from zero first, then cut toward zero.
int shownWhole(double x) { return truncToInt(x >= 0 ? x + 0.0001 : x - 0.0001); }

}  // namespace

ValueText valueText(const ParamModule& module, ModuleClass moduleClass, int local) {
    ValueText v;
    const ParamDesc& d = module.desc(local);
    const double stored = module.value(local);
    const int range = d.maximum - d.minimum;
    const double f = shaped(stored, d.curve, range);
    // With a range of 0 to 24, 0.5 shows as 12, and a product that lands just short, such as
    // 11.99995, still shows 12.
    const int n = shownWhole(f * range + d.minimum);
    const char* name = module.name(local);
    auto put = [&v](ValueForm form, const char* format, auto... args) {
        v.form = form;
        std::snprintf(v.text, sizeof v.text, format, args...);
    };

    // The tests run in order and the first match wins. The prefix "sign" needs its fourth letter
    // to keep "sig width" out.
    if (std::strcmp(name, "load") == 0) {
        put(ValueForm::Alone, "sample load");
    } else if (startsWith(name, "sign")) {
        // What the row plays, which the module derives from the stored value.
        const int type =
            moduleClass == ModuleClass::Signal ? static_cast<const SignalModule&>(module).signalType.load() : n;
        put(ValueForm::Named, "%s", signalTypeName(type));
    } else if (startsWith(name, "filt")) {
        const int type =
            moduleClass == ModuleClass::Filter ? static_cast<const FilterModule&>(module).filterType.load() : n;
        put(ValueForm::Named, "%s", filterTypeName(type));
    } else if (std::strcmp(name, "pan") == 0) {
        // Only an exact 0.5 is the centre; 0.475 is 0.025 away, which times 200 is 5 and shows as
        // "05% left".
        if (f == 0.5)
            put(ValueForm::Named, "centre");
        else
            put(ValueForm::Named, "%02.0f%% %s", std::fabs(f - 0.5) * 200.0, f < 0.5 ? "left" : "right");
    } else if (startsWith(name, "mod s")) {
        // The menu's value is the entry's index itself, so the display range plays no part:
        // 2.00001 picks entry 2.
        put(ValueForm::Spaced, "%s", sourceName(truncToInt(f)));
    } else if (startsWith(name, "mod d")) {
        put(ValueForm::Spaced, "%s", destinationName(truncToInt(f)));
    } else if (d.kind == kOnOffButton) {
        put(ValueForm::Named, "%s", n != 0 ? "on" : "off");
    } else if (d.kind == kNoteMarker && startsWith(name, "note")) {
        v.form = ValueForm::Named;
        noteName(v.text, sizeof v.text, d.minimum);
    } else if (d.kind == kNoteMarker) {
        // The distance from note 60: a captured 67 shows as 7, a captured 60 as 0.
        put(ValueForm::Named, "%d", d.minimum - 60);
    } else if (d.kind == kModuleWindow) {
        v.form = ValueForm::None;
    } else {
        put(ValueForm::Labelled, "%d", n);
    }
    return v;
}

// text is written only when the result is true.
bool hostValueText(const ParamModule& module, ModuleClass moduleClass, int local, char* text, size_t capacity) {
    switch (module.desc(local).kind) {
        case kKeyUpper:
        case kKeyLower: copyText(text, module.value(local) != 0.0f ? "on" : "off", capacity); return true;
        case kInfoDisplay:
        case kModuleWindow:
        case kHiddenValue:
        case kLoadButton: return false;
        default: break;
    }
    const ValueText v = valueText(module, moduleClass, local);
    if (v.form == ValueForm::None || v.form == ValueForm::Alone) return false;
    copyText(text, v.text, capacity);
    return true;
}

}  // namespace velmora
