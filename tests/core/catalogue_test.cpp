// The index map and the descriptors as the host and the editor see them.
#include <gtest/gtest.h>

#include "core/params/param_map.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

// Checks the parameter table against hand-listed cases and rules that hold across it. The case
// tables pin chosen indices: one maps an index to its module, row, local position and descriptor
// fields, the other to its place and its range or size. The remaining tests sweep whole rows or
// the full table for agreement between rows and for string lengths. Indices run through the
// keyboard and global entries first, then through three equal rows starting at 139, 716 and 1293,
// so moving an entry shifts what follows it.
struct IndexCase {
    int index;
    ModuleClass module;
    // Rows count from 0; -1 marks keyboard and global entries, which belong to no row.
    int row;
    // Position within the module, not within the row: index 693 is 554 places into row 0 but entry
    // 0 of its envelope.
    int local;
    const char* name;
    const char* label;
    int kind;
    // 0 means no controller. The "keytop" entries take one index per semitone, 0 to 83 giving 24
    // to 107. The "keybot" entries cover white keys alone, so 84 gives 24 and 85 gives 26,
    // skipping the black key between.
    int controller;
};

// clang-format off
const IndexCase kIndexCases[] = {
    {0,    ModuleClass::Keyboard,   -1, 0,   "C0",               "keytop",    0, 24},
    {1,    ModuleClass::Keyboard,   -1, 1,   "Db0",              "keytop",    0, 25},
    {83,   ModuleClass::Keyboard,   -1, 83,  "B6",               "keytop",    0, 107},
    {84,   ModuleClass::Keyboard,   -1, 84,  "C0",               "keybot",    1, 24},
    {85,   ModuleClass::Keyboard,   -1, 85,  "D0",               "keybot",    1, 26},
    {132,  ModuleClass::Keyboard,   -1, 132, "B6",               "keybot",    1, 107},
    {133,  ModuleClass::Global,     -1, 0,   "window",           "",          8, 0},
    {134,  ModuleClass::Global,     -1, 1,   "glide",            "%",         7, 5},
    {136,  ModuleClass::Global,     -1, 3,   "pitch bend range", "semitones", 15, 0},
    {138,  ModuleClass::Global,     -1, 5,   "user midi cc",     "",          15, 0},
    {139,  ModuleClass::Signal,      0, 0,   "signal type",      "",          7, 24},
    {140,  ModuleClass::Signal,      0, 1,   "finetune",         "cents",     11, 30},
    {141,  ModuleClass::Signal,      0, 2,   "sig width",        "%",         11, 27},
    {142,  ModuleClass::Signal,      0, 3,   "load",             "",          14, 45},
    {159,  ModuleClass::Signal,      0, 20,  "",                 "",          13, 0},
    {679,  ModuleClass::Filter,      0, 0,   "filter type",      "",          7, 48},
    {693,  ModuleClass::Envelope,    0, 0,   "attack time",      "ms",        3, 63},
    {700,  ModuleClass::Envelope,    0, 7,   "att window",       "  ",        9, 0},
    {703,  ModuleClass::Modulation,  0, 0,   "mod amount",       "%",         3, 0},
    {707,  ModuleClass::Modulation,  0, 4,   "mod source",       "",          12, 0},
    {714,  ModuleClass::Modulation,  0, 11,  "mod dest",         "",          12, 0},
    {715,  ModuleClass::Pan,         0, 0,   "pan",              "",          7, 36},
    {716,  ModuleClass::Signal,      1, 0,   "signal type",      "",          7, 25},
    {723,  ModuleClass::Signal,      1, 7,   "transpose",        "",          4, 37},
    {1253, ModuleClass::Signal,      1, 537, "",                 "",          13, 0},
    {1259, ModuleClass::Filter,      1, 3,   "post volume",      "%",         11, 34},
    {1292, ModuleClass::Pan,         1, 0,   "pan",              "",          7, 37},
    {1833, ModuleClass::Filter,      2, 0,   "filter type",      "",          7, 50},
    {1858, ModuleClass::Modulation,  2, 1,   "mod amount",       "%",         3, 0},
    {1869, ModuleClass::Pan,         2, 0,   "pan",              "",          7, 38},
};
// clang-format on

TEST_F(SynthTest, IndexMapAndDescriptors) {
    for (const IndexCase& c : kIndexCases) {
        // Puts the index into any failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.index);
        ParamLocation loc = locateParam(c.index);
        EXPECT_EQ(loc.module, c.module);
        EXPECT_EQ(loc.row, c.row);
        EXPECT_EQ(loc.local, c.local);
        const ParamDesc* d = synth->descriptor(c.index);
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(d, nullptr);
        // Asks the module, not the descriptor, because a module can rename an entry while running,
        // as the signal type does with the width. The name must also agree with paramName, checked
        // below.
        EXPECT_STREQ(synth->moduleFor(loc)->name(loc.local), c.name);
        EXPECT_STREQ(d->label, c.label);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->controller, c.controller);
        EXPECT_EQ(paramName(c.index), c.name);
    }
    // The nearest indices outside the table on either side give null, not a neighbouring entry.
    EXPECT_EQ(synth->descriptor(-1), nullptr);
    EXPECT_EQ(synth->descriptor(kNumParams), nullptr);
}

// One row of the layout table. The last two numbers mean different things by kind of entry: for
// index 139 they are the range 0 to 4, for index 0 a width of 6 and a height of 34.
struct PlaceCase {
    int index;
    int x, y, a, b;  // position and display range or size
};

// clang-format off
const PlaceCase kPlaceCases[] = {
    {0,    72,  368, 6, 34},    // C0 upper part
    {1,    78,  368, 7, 34},    // Db0
    {11,   139, 368, 5, 34},    // B0
    {12,   144, 368, 6, 34},    // C1
    {84,   72,  402, 10, 22},   // C0 lower part
    {85,   82,  402, 10, 22},   // D0
    {132,  566, 402, 10, 22},   // B6
    {133,  198, 319, 245, 15},
    {134,  12,  367, 0, 100},
    {135,  610, 367, 0, 100},
    {136,  42,  376, 0, 24},
    {137,  586, 394, 0, 1},
    {138,  583, 376, 0, 127},
    {139,  3,   56,  0, 4},
    {140,  36,  31,  -99, 99},
    {143,  54,  339, 0, 1},     // row 0 markers at the key range views
    {148,  1013, 32, 0, 1},     // row 0's mix buttons lie outside the window
    {151,  76,  28,  176, 84},
    {156,  299, -34, 1, 103},
    {159,  14,  14,  0, 0},     // hidden values
    {683,  592, 88,  0, 1},
    {693,  399, 63,  3000, 1},
    {696,  513, 20,  0, 100},
    {706,  534, 98,  -100, 100},
    {710,  532, 78,  43, 8},
    {715,  617, 57,  -100, 100},
    {720,  54,  347, 0, 1},     // row 1 markers step by 8
    {732,  66,  347, 516, 7},
    {725,  269, 136, 0, 1},     // row 1 "sig mix"
    {727,  269, 152, 0, 1},
    {736,  14,  118, 0, 0},
    {1260, 592, 192, 0, 1},     // row 1 "chain"
    {1292, 617, 161, -100, 100},
    {1302, 269, 240, 0, 1},     // row 2 "sig mix"
    {1309, 66,  355, 516, 7},
    {1837, 1308, 296, 0, 1},    // row 2 has no chain
    {1839, 598, -500, 1, 8},
    {1843, 322, -423, 1, 6},
};
// clang-format on

TEST_F(SynthTest, PositionsFollowTheLayout) {
    // The table samples the same entry in several rows to pin the spacing. "chain" moves from y 88
    // at index 683 to 192 at 1260, a step of 104, while the key range markers move by 8, from 339
    // at index 143 to 347 at 720.
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.index);
        const ParamDesc* d = synth->descriptor(c.index);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->x, c.x);
        EXPECT_EQ(d->y, c.y);
        EXPECT_EQ(d->minimum, c.a);
        EXPECT_EQ(d->maximum, c.b);
        // The same two numbers are expected under both pairs of names, so a change to minimum or
        // maximum also changes width or height.
        EXPECT_EQ(d->width, c.a);
        EXPECT_EQ(d->height, c.b);
    }
}

TEST_F(SynthTest, RowsShareDescriptorsApartFromControllersAndPlaces) {
    // Walks the offsets of one row and takes row 0 as the reference for the others. Places are
    // left out of the comparison, since rows are drawn at different positions.
    for (int l = 0; l < kRowSize; ++l) {
        SCOPED_TRACE(l);
        const ParamDesc* d0 = synth->descriptor(rowParamIndex(0, l));
        for (int r = 1; r < kNumRows; ++r) {
            const ParamDesc* d = synth->descriptor(rowParamIndex(r, l));
            EXPECT_STREQ(d->name, d0->name);
            EXPECT_STREQ(d->label, d0->label);
            EXPECT_EQ(d->kind, d0->kind);
            EXPECT_EQ(d->curve, d0->curve);
            // A controller moves up by one per row: "pan" has 36, 37 and 38. An entry without one
            // must stay at 0; adding the row there would give it controller 1 or 2.
            EXPECT_EQ(d->controller, d0->controller ? d0->controller + r : 0);
        }
    }
}

TEST_F(SynthTest, EveryNameAndLabelFitsTheHostBuffer) {
    for (int i = 0; i < kNumParams; ++i) {
        const ParamDesc* d = synth->descriptor(i);
        // Strictly less, since strlen leaves out the terminator that the buffer must also hold.
        // The check is not fatal, so one run lists all the entries that are too long.
        EXPECT_LT(strlen(d->name), size_t(vst::kMaxParamStrLen)) << i;
        EXPECT_LT(strlen(d->label), size_t(vst::kMaxParamStrLen)) << i;
    }
}

}  // namespace
}  // namespace velmora::test
