#include "core/params/catalogue/row_catalogue.h"

#include "core/params/param_map.h"

namespace velmora {

// clang-format off
const RowParamEntry kRowParams[] = {
    // l    name                label    kind              ctrl curve             a     b    new    x     y
    {  0, "signal type",      "",      kLargeKnob,         24, kCurveSteps,        0,    4, 0.0f,    3,   56},
    {  1, "finetune",         "cents", kSmallKnob,         30, kCurveSteps,      -99,   99, 0.5f,   36,   31},
    {  2, "width",            "%",     kSmallKnob,         27, kCurvePlain,        0,  100, 0.0f,   36,   60},
    {  3, "load",             "",      kLoadButton,        45, kCurvePlain,        0,    1, 0.0f,   40,   88},
    {  4, "note range lower", "",      kNoteMarker,        39, kCurvePlain,        0,    1, 0.0f,   54,  339},
    {  5, "note range upper", "",      kNoteMarker,        42, kCurvePlain,        0,    1, 0.0f,  582,  339},
    {  6, "note of sample",   "",      kNoteMarker,        33, kCurvePlain,        0,    1, 0.0f,   40,  339},
    {  7, "transpose",        "",      kNoteMarker,        36, kCurvePlain,        0,    1, 0.0f,  596,  339},
    {  8, "pre volume",       "%",     kSmallKnob,         21, kCurvePlain,        0,  100, 1.0f,  267,   60},
    {  9, "sig mix",          "",      kOnOffButton,        0, kCurvePlain,        0,    1, 0.0f, 1013,   32},
    { 10, "ring mod",         "",      kOnOffButton,        0, kCurvePlain,        0,    1, 0.0f, 1013,   40},
    { 11, "freq mod",         "",      kOnOffButton,        0, kCurvePlain,        0,    1, 0.0f, 1013,   48},
    { 12, "sigWin",           "",      kModuleWindow,       0, kCurvePlain,      176,   84, 0.0f,   76,   28},
    { 13, "sigLn1Win",        "",      kModuleWindow,       0, kCurvePlain,       10,    1, 0.0f,   28,   69},
    { 14, "sigLn2Win",        "",      kModuleWindow,       0, kCurvePlain,       17,    1, 0.0f,   59,   69},
    { 15, "sigLn3Win",        "",      kModuleWindow,       0, kCurvePlain,       17,    1, 0.0f,  251,   69},
    { 16, "rangeWin",         "",      kModuleWindow,       0, kCurvePlain,      516,    7, 0.0f,   66,  339},
    { 17, "mixUpWin",         "",      kModuleWindow,       0, kCurvePlain,        1,  103, 0.0f,  299,  -34},
    { 18, "mixPr1Win",        "",      kModuleWindow,       0, kCurvePlain,       10,    1, 0.0f,  290,   69},
    { 19, "mixPr2Win",        "",      kModuleWindow,       0, kCurvePlain,       10,    1, 0.0f,  300,   69},
    {540, "filter type",      "",      kLargeKnob,         48, kCurveSteps,        0,    3, 0.0f,  309,   56},
    {541, "frequency",        "%",     kSmallKnob,         51, kCurvePlain,        0,  100, 0.0f,  312,   32},
    {542, "resonance",        "%",     kSmallKnob,         54, kCurvePlain,        0,  100, 0.0f,  312,   87},
    {543, "post volume",      "%",     kSmallKnob,         33, kCurvePlain,        0,  100, 1.0f,  356,   60},
    {544, "chain",            "",      kOnOffButton,        0, kCurvePlain,        0,    1, 0.0f,  592,   88},
    {545, "mixPanWin",        "",      kModuleWindow,       0, kCurvePlain,        8,    1, 0.0f,  610,   69},
    {546, "ChaWin1",          "",      kModuleWindow,       0, kCurvePlain,        1,    8, 0.0f,  598,   79},
    {547, "ChaWin2",          "",      kModuleWindow,       0, kCurvePlain,        1,   15, 0.0f,  598,  101},
    {548, "ChaWin3",          "",      kModuleWindow,       0, kCurvePlain,      277,    1, 0.0f,  322,  116},
    {549, "ChaWin4",          "",      kModuleWindow,       0, kCurvePlain,        1,   19, 0.0f,  322,  116},
    {550, "ChaWin5",          "",      kModuleWindow,       0, kCurvePlain,        1,    6, 0.0f,  322,  156},
    {551, "EnvWin1",          "",      kModuleWindow,       0, kCurvePlain,       24,    1, 0.0f,  565,   69},
    {552, "EnvWin2",          "",      kModuleWindow,       0, kCurvePlain,       18,    1, 0.0f,  379,   69},
    {553, "EnvWin3",          "",      kModuleWindow,       0, kCurvePlain,       20,    1, 0.0f,  336,   69},
    {554, "attack time",      "ms",    kHorizontalSlider,  63, kCurvePlain,     3000,    1, 0.5f,  399,   63},
    {555, "decay time",       "ms",    kHorizontalSlider,  66, kCurvePlain,        1, 3000, 0.5f,  444,   63},
    {556, "release time",     "ms",    kHorizontalSlider,  69, kCurvePlain,       10, 3000, 0.5f,  534,   63},
    {557, "sustain level",    "%",     kShortSlider,       72, kCurvePlain,        0,  100, 0.5f,  513,   20},
    {558, "sine time",        "ms",    kSmallKnob,         60, kCurvePlain,     3000,    1, 0.5f,  588,   60},
    {559, "sine amount",      "%",     kSmallKnob,         75, kCurvePlain,        0,  100, 0.0f,  588,   31},
    {560, "synchronize",      "",      kOnOffButton,       78, kCurvePlain,        0,    1, 0.0f,  485,   66},
    {561, "att window",       "  ",    kModuleWindow,       0, kCurvePlain,       43,   43, 0.0f,  399,   20},
    {562, "dec window",       "  ",    kModuleWindow,       0, kCurvePlain,       72,   43, 0.0f,  442,   20},
    {563, "rel window",       "  ",    kModuleWindow,       0, kCurvePlain,       43,   43, 0.0f,  530,   20},
    {564, "mod amount",       "%",     kHorizontalSlider,   0, kCurveCentred, -100,  100, 0.5f,  399,   98},
    {565, "mod amount",       "%",     kHorizontalSlider,   0, kCurveCentred, -100,  100, 0.5f,  444,   98},
    {566, "mod amount",       "%",     kHorizontalSlider,   0, kCurveCentred, -100,  100, 0.5f,  489,   98},
    {567, "mod amount",       "%",     kHorizontalSlider,   0, kCurveCentred, -100,  100, 0.5f,  534,   98},
    {568, "mod source",       "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.5f,  397,   78},
    {569, "mod source",       "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.5f,  442,   78},
    {570, "mod source",       "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.5f,  487,   78},
    {571, "mod source",       "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.5f,  532,   78},
    {572, "mod dest",         "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.0f,  397,   88},
    {573, "mod dest",         "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.0f,  442,   88},
    {574, "mod dest",         "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.0f,  487,   88},
    {575, "mod dest",         "",      kOptionMenu,         0, kCurvePlain,       43,    8, 0.0f,  532,   88},
    {576, "pan",              "",      kLargeKnob,         36, kCurveCentred, -100,  100, 0.5f,  617,   57},
};
// clang-format on
const int kRowParamCount = sizeof(kRowParams) / sizeof(kRowParams[0]);

namespace {

constexpr int kRowStep = 104;     // rows 1 and 2 lie this much lower
constexpr int kMarkerStep = 8;    // the note markers and the key range views step less
constexpr int kLastRowChainRise = 579;

const RowParamEntry* findEntry(int rowLocal) {
    for (int i = 0; i < kRowParamCount; ++i)
        if (kRowParams[i].local == rowLocal) return &kRowParams[i];
    return nullptr;
}

void placeForRow(const RowParamEntry& e, int row, int& x, int& y) {
    using namespace rowlocal;
    x = e.x;
    y = e.y + kRowStep * row;
    if ((e.local >= kNoteRangeLower && e.local <= kTranspose) || e.local == kRangeWin) {
        y = e.y + kMarkerStep * row;
    } else if (e.local >= kSigMix && e.local <= kFreqMod && row > 0) {
        x = 269;  // row 0 has no row above, so its buttons lie outside the window
    } else if (row == 2 && e.local == kChain) {
        x = 1308;  // the last row has no row below to chain into
    } else if (row == 2 && e.local >= 546 && e.local <= 550) {
        y = e.y - kLastRowChainRise;
    }
}

}  // namespace

void fillRowDescriptor(ParamDesc& desc, int rowLocal, int row) {
    const RowParamEntry* e = findEntry(rowLocal);
    if (!e) {
        desc.set(kHiddenValue, 14, 14 + kRowStep * row, "", "", 0, 0, 0, kCurvePlain);
        return;
    }
    int x, y;
    placeForRow(*e, row, x, y);
    int controller = e->controller ? e->controller + row : 0;
    desc.set(e->kind, x, y, e->name, e->label, controller, e->a, e->b, e->curve);
}

namespace {

struct NewRowValues {
    float values[kRowSize];
    NewRowValues() {
        using namespace rowlocal;
        for (float& v : values) v = 0.0f;
        for (int i = 0; i < kRowParamCount; ++i) values[kRowParams[i].local] = kRowParams[i].newValue;
        values[kKeyHigh] = 127.0f;
        values[kSampleNote] = 60.0f;
        values[kTransposeNote] = 60.0f;
    }
};

}  // namespace

float newRowValue(int rowLocal) {
    static const NewRowValues table;
    return (rowLocal >= 0 && rowLocal < kRowSize) ? table.values[rowLocal] : 0.0f;
}

}  // namespace velmora
