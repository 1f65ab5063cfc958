// The fixed map from a host parameter index to its module and local index. Host indices are
// frozen: saved songs and automation refer to them.
#pragma once

namespace velmora {

constexpr int kNumParams = 1870;
constexpr int kNumPrograms = 33;
constexpr int kNumRows = 3;

constexpr int kKeyboardFirst = 0;
constexpr int kKeyboardCount = 133;
constexpr int kGlobalFirst = 133;
constexpr int kGlobalCount = 6;
constexpr int kRowFirst = 139;
constexpr int kRowSize = 577;

// Row locals at which each row module starts, and their sizes.
constexpr int kSignalFirst = 0, kSignalCount = 540;
constexpr int kFilterFirst = 540, kFilterCount = 14;
constexpr int kEnvelopeFirst = 554, kEnvelopeCount = 10;
constexpr int kModulationFirst = 564, kModulationCount = 12;
constexpr int kPanFirst = 576, kPanCount = 1;

static_assert(kKeyboardCount + kGlobalCount == kRowFirst);
static_assert(kSignalCount + kFilterCount + kEnvelopeCount + kModulationCount + kPanCount == kRowSize);
static_assert(kRowFirst + kNumRows * kRowSize == kNumParams);

enum class ModuleClass { None, Keyboard, Global, Signal, Filter, Envelope, Modulation, Pan };

struct ParamLocation {
    ModuleClass module = ModuleClass::None;
    int row = -1;       // 0..2 for row modules, -1 for the keyboard and global modules
    int local = 0;      // index within the module
    int rowLocal = -1;  // place within the row (0..576), -1 outside the rows
};

constexpr ParamLocation locateParam(int index) {
    if (index < 0 || index >= kNumParams) return {};
    if (index < kGlobalFirst) return {ModuleClass::Keyboard, -1, index, -1};
    if (index < kRowFirst) return {ModuleClass::Global, -1, index - kGlobalFirst, -1};
    int row = (index - kRowFirst) / kRowSize;
    int k = (index - kRowFirst) % kRowSize;
    if (k < kFilterFirst) return {ModuleClass::Signal, row, k, k};
    if (k < kEnvelopeFirst) return {ModuleClass::Filter, row, k - kFilterFirst, k};
    if (k < kModulationFirst) return {ModuleClass::Envelope, row, k - kEnvelopeFirst, k};
    if (k < kPanFirst) return {ModuleClass::Modulation, row, k - kModulationFirst, k};
    return {ModuleClass::Pan, row, 0, k};
}

constexpr int rowParamIndex(int row, int rowLocal) { return kRowFirst + kRowSize * row + rowLocal; }

}  // namespace velmora
