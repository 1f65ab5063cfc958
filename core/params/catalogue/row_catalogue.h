// The parameters of one row: descriptors, the values of a new program and the positions of
// their controls. Rows 1 and 2 repeat row 0 lower down, with a few exceptions.
#pragma once

#include "core/params/param_desc.h"

namespace velmora {

struct RowParamEntry {
    int local;           // place within the row, 0..576
    const char* name;
    const char* label;
    ControlKind kind;
    int controller;      // row 0's; row r adds r where it is not 0
    CurveCode curve;
    int a, b;            // display range, or size for module windows and menus
    float newValue;      // the value in a new program
    int x, y;            // row 0's position
};

// Every named row parameter, in row-local order. Locals 20..539 are hidden values.
extern const RowParamEntry kRowParams[];
extern const int kRowParamCount;

// Row locals of the named parameters that other code refers to.
namespace rowlocal {
constexpr int kSignalType = 0, kFinetune = 1, kWidth = 2, kLoad = 3;
constexpr int kNoteRangeLower = 4, kNoteRangeUpper = 5, kNoteOfSample = 6, kTranspose = 7;
constexpr int kPreVolume = 8, kSigMix = 9, kRingMod = 10, kFreqMod = 11, kSigWin = 12, kRangeWin = 16;
constexpr int kChannel = 20, kLoopStart = 21, kLoopEnd = 22, kPathFirst = 23, kPathLast = 534;
constexpr int kLoadPoint = 535, kKeyLow = 536, kKeyHigh = 537, kSampleNote = 538, kTransposeNote = 539;
constexpr int kFilterType = 540, kFrequency = 541, kResonance = 542, kPostVolume = 543, kChain = 544;
constexpr int kAttack = 554, kDecay = 555, kRelease = 556, kSustain = 557, kSineTime = 558;
constexpr int kSineAmount = 559, kSynchronize = 560;
constexpr int kModAmountFirst = 564, kModSourceFirst = 568, kModDestFirst = 572;
constexpr int kPan = 576;
}  // namespace rowlocal

// The modulation slots of a row and the entries of their menus.
constexpr int kModSlots = 4;
constexpr int kModSources = 16;       // "(no src)" .. "mouse y"
constexpr int kModDestinations = 10;  // "(no dst)" .. "env rel"

// Fills the descriptor of row local l for row r (hidden values included).
void fillRowDescriptor(ParamDesc& desc, int rowLocal, int row);

// The value of row local l in a new program.
float newRowValue(int rowLocal);

}  // namespace velmora
