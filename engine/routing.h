// The routing of the three rows into one another: which passes a voice makes through which
// row, in what order, and where each pass's result goes.
#pragma once

#include <cstdint>

namespace velmora {

// Bits of a routing word; bits 0..7 hold the row.
namespace route {
constexpr uint32_t kRowMask = 0xFF;
constexpr uint32_t kFilter = 0x100;      // run the row's filter, volume and routing of the result
constexpr uint32_t kGenerator = 0x200;   // run the row's signal generator
constexpr uint32_t kOutput = 0x400;      // result to the stereo output; without it, to the chain buffer
constexpr uint32_t kChainInput = 0x800;  // add the chain buffer to the filter input
constexpr uint32_t kMixNone = 0x8000;    // interaction with the row below: exactly one of these four
constexpr uint32_t kMixSig = 0x4000;
constexpr uint32_t kMixRing = 0x2000;
constexpr uint32_t kMixFreq = 0x1000;
constexpr uint32_t kMixMask = 0xF000;
constexpr uint32_t kStageMask = 0xF00;
// The word of a table with no row in use: row 0's generator only, so notes still end.
constexpr uint32_t kIdleWord = kGenerator | kMixNone;

constexpr uint32_t mixBits(int mode) { return 0x8000u >> mode; }
constexpr int rowOf(uint32_t word) { return int(word & kRowMask); }
}  // namespace route

constexpr int kMaxRoutingWords = 6;

struct RowRouting {
    int signalType = 0;
    int mixMode = 0;     // how this row feeds the row above: 0 none, 1 sig mix, 2 ring mod, 3 freq mod
    int filterType = 0;
    int chain = 0;       // this row's filtered result feeds the next row's filter
};

struct RoutingTable {
    uint32_t words[kMaxRoutingWords] = {route::kIdleWord};
    int count = 1;
};

// The table for the rows' settings; a pure function of them.
RoutingTable buildRouting(const RowRouting (&rows)[3]);

}  // namespace velmora
