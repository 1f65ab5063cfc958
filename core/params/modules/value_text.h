// The value of a parameter in words or numbers, as the editor's info display shows it, and the
// host's text for it: the same number in the unit the label names, menus by their entry text,
// switches as on and off.
#pragma once

#include <cstddef>

#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

// How the info display puts a value beside the parameter's name.
enum class ValueForm {
    None,      // no text (module windows)
    Alone,     // the text stands for the name and value both ("sample load")
    Named,     // "name : text"
    Spaced,    // "name text" (the modulation menus)
    Labelled,  // "name : text label"
};

struct ValueText {
    ValueForm form = ValueForm::None;
    char text[48] = {};
};

// The value of a module's local; moduleClass says which module it is.
ValueText valueText(const ParamModule& module, ModuleClass moduleClass, int local);

// The text a host shows for the value (its unit is the label), bounded by capacity; false for
// the parameters whose values are plain numbers of their own (keys' sizes aside: the info
// display, module windows, hidden values, the load button).
bool hostValueText(const ParamModule& module, ModuleClass moduleClass, int local, char* text, size_t capacity);

}  // namespace velmora
