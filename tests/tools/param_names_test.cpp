// The names velmora-render gives Velmora's parameters, made from the catalogue, and --list-params
// and --set with them, through the built Velmora.so.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/params/param_map.h"
#include "tests/tools/test_support.h"
#include "core/params/catalogue/catalogue_names.h"

namespace {

using namespace toolstest;
using velmora::render::catalogueParams;

// Checks parameter names at two levels: the table from catalogueParams is read directly, and the
// renderer is run as a separate program whose exit code and output are examined. Both levels rely
// on the same fixed parameter indices, so a change to the parameter layout affects the tables
// throughout. The listing tests pick single lines out of the output by index through lineOf.
const std::string kTool = RENDER_TOOL_PATH;

TEST(CatalogueNames, SayWhereEachParameterLives) {
    const auto& params = catalogueParams();
    // Fatal on a mismatch, because the tables below index straight into params.
    ASSERT_EQ(int(params.size()), velmora::kNumParams);
    // A row spans 577 parameters, so row 1's filter frequency at 680 recurs at 1257 and 1834. The
    // list runs to both ends of the range, 0 and 1869.
    const std::pair<int, const char*> known[] = {
        {0, "key C0 upper"},          {84, "key C0 lower"},          {134, "glide"},
        {135, "volume"},              {136, "pitch bend range"},     {139, "row 1 signal type"},
        {680, "row 1 filter frequency"}, {1257, "row 2 filter frequency"}, {1834, "row 3 filter frequency"},
        {679, "row 1 filter type"},   {693, "row 1 envelope attack time"}, {705, "row 1 mod 3 amount"},
        {1286, "row 2 mod 3 source"}, {1868, "row 3 mod 4 dest"},   {1869, "row 3 pan"},
        {160, "row 1 hidden 21"},
    };
    for (const auto& [index, name] : known) EXPECT_EQ(params[std::size_t(index)].name, name) << index;

    std::set<std::string> seen;
    // Names have to be unique because --set accepts them in place of an index; insert reports
    // false for a repeat.
    for (const auto& p : params) EXPECT_TRUE(seen.insert(p.name).second) << "twice: " << p.name;
}

TEST(CatalogueNames, KnowWhichParametersAMusicianSetsAndTheirValues) {
    const auto& params = catalogueParams();
    // menuEntries is 0 for a parameter that is no menu. anyNumber marks one not held to the 0 to 1
    // range, such as 160, which takes 300 in the last test.
    struct Case {
        int index;
        bool everyday;
        int menuEntries;
        bool anyNumber;
    };
    // 148 and 725 are the same control one row apart (148 + 577 = 725), yet only the second counts
    // as everyday.
    const Case cases[] = {
        {0, false, 0, false},      // a key
        {133, false, 0, false},    // the info display
        {151, false, 0, false},    // a module window
        {160, false, 0, true},     // a hidden value
        {148, false, 0, false},    // row 1's mix buttons lie off the panel: there is no row above
        {725, true, 0, false},     // row 2's do not
        {680, true, 0, false},
        {707, true, 16, false},    // mod source
        {711, true, 10, false},    // mod dest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(params[std::size_t(c.index)].name);
        EXPECT_EQ(params[std::size_t(c.index)].everyday, c.everyday);
        EXPECT_EQ(params[std::size_t(c.index)].menuEntries, c.menuEntries);
        EXPECT_EQ(params[std::size_t(c.index)].anyNumber, c.anyNumber);
    }
}

// The listing line of index `index`, or an empty text.
std::string lineOf(const std::string& listing, int index) {
    std::smatch m;
    // The index must start its line, after padding, and be followed by two spaces. Looking for 13
    // or 34 therefore does not hit the line of 134.
    const std::regex line("(^|\n) *" + std::to_string(index) + "  ([^\n]*)");
    return std::regex_search(listing, m, line) ? m[2].str() : "";
}

TEST(VelmoraListing, NamesParametersByWhereTheyLiveWithTheirValues) {
    // A program and a setting are given together; the 25 % expected below means that the setting
    // must outlast the program's own value.
    const RunResult everyday = run(kTool, {"--list-params", "-p", "LP Filter", "--set", "row 2 filter frequency=0.25"});
    ASSERT_EQ(everyday.exitCode, 0) << everyday.err;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lineOf(everyday.out, 134).rfind("glide ", 0), 0u) << everyday.out;
    EXPECT_NE(lineOf(everyday.out, 680).find("row 1 filter frequency"), std::string::npos);
    EXPECT_NE(lineOf(everyday.out, 705).find("row 1 mod 3 amount"), std::string::npos);
    // The value as the plug-in shows it, then its unit.
    EXPECT_NE(lineOf(everyday.out, 1257).find("row 2 filter frequency"), std::string::npos);
    // The leading space keeps a value such as 125 % from passing as 25 %.
    EXPECT_NE(lineOf(everyday.out, 1257).find(" 25 %"), std::string::npos) << lineOf(everyday.out, 1257);
    for (int hidden : {0, 84, 133, 151, 160, 700})
        EXPECT_EQ(lineOf(everyday.out, hidden), "") << "listed without --all: " << hidden;

    const RunResult all = run(kTool, {"--list-params", "--all"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // One newline for each parameter also means that standard output carries no heading or summary
    // line.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), velmora::kNumParams);
    EXPECT_NE(lineOf(all.out, 0).find("key C0 upper"), std::string::npos);
    EXPECT_NE(lineOf(all.out, 160).find("row 1 hidden 21"), std::string::npos);
}

TEST(VelmoraListing, SetTakesNamesAndIndicesAndRefusesValuesAParameterCannotHold) {
    // The default line of -1 sends the message check to standard error; a real index sends it to
    // that parameter's line in the listing.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;  // in the standard error, or the listing's line for `line`
        int line = -1;
    };
    // Values are tried on both sides of a limit: a menu of 16 entries takes 15 and refuses 16, and
    // index 1870 is one past the last. Names match whatever their case. Refusals exit with 2, and
    // the hidden parameter 160 needs --all to have a line to look at.
    const Case cases[] = {
        {{"-s", "ROW 2 filter FREQUENCY=0.5"}, 0, " 50 %", 1257},
        {{"-s", "1257=0.75"}, 0, " 75 %", 1257},
        {{"-s", "row 1 mod 1 source=15"}, 0, "mouse y", 707},
        {{"-s", "row 1 mod 1 source=16"}, 2, "is a menu of 16 entries, numbered 0 to 15, not 16"},
        {{"-s", "row 1 mod 2 dest=-1"}, 2, "is a menu of 10 entries"},
        {{"-s", "row 1 filter frequency=1.01"}, 2, "runs from 0 to 1, not 1.01"},
        {{"-s", "row 1 hidden 21=300", "--all"}, 0, "300", 160},
        {{"-s", "row 4 pan=0.5"}, 2, "no parameter of that name"},
        {{"-s", "1870=0.5"}, 2, "the plug-in has 1870 parameters (0 to 1869)"},
        {{"-p", "34"}, 2, "there is no program 34: the plug-in has 33 programs"},
        {{"-p", "No Such Program"}, 2, "no program called \"No Such Program\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Listing mode comes first in each command, so no case needs a song.
        std::vector<std::string> args = {"--list-params"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = run(kTool, args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.line >= 0)
            EXPECT_NE(lineOf(r.out, c.line).find(c.message), std::string::npos) << lineOf(r.out, c.line);
        else
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
