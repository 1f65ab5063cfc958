#include "engine/routing.h"

namespace velmora {

namespace {

// Mix modes outside 0..3 count as "none" for the word bits, so a word always carries exactly
// one interaction.
int safeMix(int mode) { return (mode >= 0 && mode <= 3) ? mode : 0; }

}  // namespace

RoutingTable buildRouting(const RowRouting (&rows)[3]) {
    using namespace route;
    RoutingTable table;
    table.count = 0;
    auto M = [&](int r) { return (r >= 0 && r <= 2) ? safeMix(rows[r].mixMode) : 0; };
    auto C = [&](int r) { return (r >= 0 && r <= 2) ? (rows[r].chain != 0) : false; };
    auto push = [&](uint32_t word) {
        if (table.count < kMaxRoutingWords) table.words[table.count++] = word;
    };

    for (int r = 0; r < 3; ++r) {
        const RowRouting& row = rows[r];
        const bool chainedInto = r >= 1 && C(r - 1);      // the row above chains into r
        const int belowMix = r <= 1 ? M(r + 1) : 0;        // the row below interacts with r
        if (row.signalType == 0 && M(r) == 0 && row.filterType == 0 && !C(r) && !chainedInto && belowMix == 0)
            continue;
        if (M(r) != 0) {
            // A modulator of the row above runs inside that row's chain; it has a word of its
            // own only when a chain feeds its filter.
            if (chainedInto) push(uint32_t(r) | kFilter | kChainInput | (C(r) ? 0 : kOutput));
            continue;
        }
        int j = r;
        while (j + 1 <= 2 && M(j + 1) != 0) ++j;
        for (int m = j; m > r; --m) push(uint32_t(m) | kGenerator | mixBits(m == j ? 0 : M(m + 1)));
        uint32_t own = uint32_t(r) | kFilter | kGenerator | mixBits(belowMix);
        if (chainedInto) own |= kChainInput;
        if (!C(r)) own |= kOutput;
        push(own);
    }
    if (table.count == 0) {
        table.words[0] = kIdleWord;
        table.count = 1;
    }
    return table;
}

}  // namespace velmora
