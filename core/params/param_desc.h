// The descriptor of one host parameter: what the host and the editor learn about it.
#pragma once

#include <cstdint>

#include "core/base/relaxed.h"

namespace velmora {

// How a parameter is shown in the editor.
enum ControlKind : int32_t {
    kKeyUpper = 0,         // upper part of a keyboard key
    kKeyLower = 1,         // lower part of a white key
    kTallSlider = 2,       // tall vertical slider
    kHorizontalSlider = 3,
    kNoteMarker = 4,       // note marker button
    // 5 is no kind: no parameter has it and the editor builds nothing for it.
    kOnOffButton = 6,
    kLargeKnob = 7,
    kInfoDisplay = 8,
    kModuleWindow = 9,     // drawing surface, no value of its own
    kShortSlider = 10,     // short vertical slider
    kSmallKnob = 11,
    kOptionMenu = 12,
    kHiddenValue = 13,     // no visible control
    kLoadButton = 14,
    kValueBox = 15,
};

// How the editor and the value texts treat the value.
enum CurveCode : int32_t {
    kCurvePlain = 0,
    kCurveSteps = 1,     // whole steps of the display range
    kCurveCentred = 2,   // snaps near 0.5
};

constexpr int kParamNameSize = 33;
constexpr int kParamLabelSize = 35;

struct ParamDesc {
    char name[kParamNameSize];
    char label[kParamLabelSize];
    int32_t kind;
    int32_t controller;  // MIDI controller 1..127 driving the parameter, 0 for none; a key's note
    int32_t curve;
    // Display range start; a note marker's captured note (written by the audio thread when it
    // learns a note); a size kind's width.
    Relaxed<int32_t> minimum;
    int32_t maximum;     // display range end (below minimum when falling); a size kind's height
    int32_t x, y;        // top-left position in the editor window
    int32_t width, height;

    // Sets the whole descriptor; a and b are both the display range and the size.
    void set(int32_t kind, int32_t x, int32_t y, const char* name, const char* label, int32_t controller,
             int32_t a, int32_t b, int32_t curve);
};

}  // namespace velmora
