/*
 * Composes the info display's line. Two special display values select the product name or the
 * settings' latest message; with any other value the line describes the parameter in infoParam.
 * That line is made in two steps, first the body from the module's value text, then the row in
 * front of it.
 */
#include "editor/param_info_text.h"

#include <cstdio>

#include "core/params/modules/value_text.h"
#include "core/plugin/synth_effect.h"

namespace velmora {

namespace {

// The body text, or false when the parameter has none (module windows).
bool bodyText(const ParamLocation& loc, const ParamModule& module, char* body, size_t size) {
    const ParamDesc& d = module.desc(loc.local);
    const char* name = module.name(loc.local);
    const ValueText v = valueText(module, loc.module, loc.local);
    // The form decides which parts surround the value: Named gives "name : value", and Labelled
    // adds the parameter's label after it.
    switch (v.form) {
        case ValueForm::None: return false;
        case ValueForm::Alone: std::snprintf(body, size, "%s", v.text); break;
        case ValueForm::Named: std::snprintf(body, size, "%s : %s", name, v.text); break;
        case ValueForm::Spaced: std::snprintf(body, size, "%s %s", name, v.text); break;
        case ValueForm::Labelled: std::snprintf(body, size, "%s : %s %s", name, v.text, d.label); break;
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
    if (value == kSettingsText) {
        // The leading space takes one byte of the buffer, so copyMessage gets one byte less.
        text[0] = ' ';
        synth->settings().copyMessage(text + 1, kInfoTextSize - 1);
        return;
    }
    const int p = synth->infoParam;
    const ParamLocation loc = locateParam(p);
    const ParamModule* module = synth->moduleFor(loc);
    // Without a module text is left as it arrived.
    if (!module) return;
    char body[kInfoTextSize];
    if (!bodyText(loc, *module, body, sizeof body)) return;
    // Modules count rows from 0 and the display from 1, so row 0 reads " 1 : …". A negative row
    // means there is none to show.
    if (module->row < 0)
        std::snprintf(text, kInfoTextSize, " %s", body);
    else
        std::snprintf(text, kInfoTextSize, " %d : %s", module->row + 1, body);
}

}  // namespace velmora
