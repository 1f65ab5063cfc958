#include "core/params/catalogue/global_catalogue.h"

namespace velmora {

// clang-format off
const GlobalParamEntry kGlobalParams[6] = {
    // name                label        kind          ctrl curve         a    b    new     dx    dy
    {"window",           "",          kInfoDisplay,  0, kCurvePlain, 245,  15, 0.0f,    184,   5},
    {"glide",            "%",         kLargeKnob,    5, kCurvePlain,   0, 100, 0.0f,     -2,  53},
    {"volume",           "%",         kLargeKnob,    7, kCurvePlain,   0, 100, 1.0f,    596,  53},
    {"pitch bend range", "semitones", kValueBox,     0, kCurvePlain,   0,  24, 0.125f,   28,  62},
    {"view help",        "",          kOnOffButton,  0, kCurvePlain,   0,   1, 0.0f,    572,  80},
    {"user midi cc",     "",          kValueBox,     0, kCurvePlain,   0, 127, 0.0f,    569,  62},
};
// clang-format on

}  // namespace velmora
