#include "core/params/catalogue/global_catalogue.h"

namespace velmora {

// clang-format off
const GlobalParamEntry kGlobalParams[6] = {
    // name                label        kind ctrl curve a    b    new     dx    dy
    {"window",           "",           8,  0, 0, 245,  15, 0.0f,    184,   5},
    {"glide",            "%",          7,  5, 0,   0, 100, 0.0f,     -2,  53},
    {"volume",           "%",          7,  7, 0,   0, 100, 1.0f,    596,  53},
    {"pitch bend range", "semitones", 15,  0, 0,   0,  24, 0.125f,   28,  62},
    {"view help",        "",           6,  0, 0,   0,   1, 0.0f,    572,  80},
    {"user midi cc",     "",          15,  0, 0,   0, 127, 0.0f,    569,  62},
};
// clang-format on

}  // namespace velmora
