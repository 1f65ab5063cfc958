// The routing table for the rows' settings.
#include <gtest/gtest.h>

#include <vector>

#include "engine/routing.h"

namespace velmora {
namespace {

// Feeds buildRouting the settings of three rows and compares the complete list of words it
// returns, order included. Each case holds a label for failure messages, the rows and the expected
// words. The number of words is not the number of active rows: with all rows off there is still
// one, and a chained modulator adds one.
struct RoutingCase {
    const char* what;
    RowRouting rows[3];
    std::vector<uint32_t> words;
};

// Rows as {signal type, mix mode, filter type, chain}.
const RoutingCase kCases[] = {
    {"all rows off", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0x8200}},
    {"three standalone rows", {{2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}}, {0x8700, 0x8701, 0x8702}},
    {"row 1 in freq mod", {{2, 0, 0, 0}, {2, 3, 0, 0}, {2, 0, 0, 0}}, {0x8201, 0x1700, 0x8702}},
    {"rows 1 and 2 in sig mix", {{2, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 0, 0}}, {0x8202, 0x4201, 0x4700}},
    {"row 0 chained", {{2, 0, 0, 1}, {2, 0, 0, 0}, {2, 0, 0, 0}}, {0x8300, 0x8F01, 0x8702}},
    {"rows 0 and 1 chained", {{2, 0, 0, 1}, {2, 0, 0, 1}, {2, 0, 0, 0}}, {0x8300, 0x8B01, 0x8F02}},
    {"row 0 with a mix mode has no row above", {{2, 1, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}}, {0x8701, 0x8702}},
    {"a filter alone gives the row a word", {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {0x8700}},
    {"chained modulator gets a filter word", {{2, 0, 0, 1}, {2, 2, 0, 0}, {0, 0, 0, 0}},
     {0x8201, 0x2300, 0xD01}},
    {"chained modulator that chains on", {{2, 0, 0, 1}, {2, 2, 0, 1}, {2, 0, 0, 0}},
     {0x8201, 0x2300, 0x901, 0x8F02}},
    {"mix modes outside the table count as none", {{2, 0, 0, 0}, {2, 7, 0, 0}, {0, -3, 0, 0}}, {0x8700, 0x8701}},
};

TEST(Routing, BuildsTheWordsForTheRowsSettings) {
    for (const RoutingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        RoutingTable t = buildRouting(c.rows);
        // Only the first t.count words are copied, so a wrong count fails as surely as a wrong
        // word, and whatever lies behind them in the array is ignored.
        EXPECT_EQ(std::vector<uint32_t>(t.words, t.words + t.count), c.words);
    }
}

}  // namespace
}  // namespace velmora
