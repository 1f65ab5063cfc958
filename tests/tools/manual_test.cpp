// The manual: its template markers, and that the page the build wrote holds the catalogue's
// controllers and programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/params/programs/sound_library.h"
#include "core/plugin/synth_effect.h"
#include "platform/fake/fake_services.h"
#include "tools/manual/manual_page.h"

namespace {

using velmora::manual::fillTemplate;

// Checks the manual at two stages: fillTemplate on small strings, then the finished page at
// MANUAL_PATH. The page tests read the whole file into one string and search it for exact HTML
// fragments, so a change to the page's markup has to be matched here. Some expected texts come
// from a live SynthEffect and the sound library, which ties the page to the catalogue; others are
// literals.
TEST(ManualTemplate, FillsEveryMarkerAndRefusesStrays) {
    EXPECT_EQ(fillTemplate("a<!--@X@-->b<!--@Y@-->c<!--@X@-->", {{"X", "1"}, {"Y", "2"}}), "a1b2c1");
    EXPECT_THROW(fillTemplate("a<!--@Z@-->", {{"Z", ""}, {"X", "1"}}), std::runtime_error);  // X has no place
    EXPECT_THROW(fillTemplate("a<!--@Q@-->", {}), std::runtime_error);                       // Q has no table
    EXPECT_THROW(fillTemplate("a<!--@Q", {{"Q", ""}}), std::runtime_error);                  // unclosed
}

// Answers the version query with 2400 and every other opcode with 0, which is enough host to build
// a synth that is only asked for descriptors and names.
intptr_t quietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

TEST(BuiltManual, ListsEveryControllerAndProgramOfTheCatalogue) {
    std::ifstream in(MANUAL_PATH);
    ASSERT_TRUE(in) << MANUAL_PATH << " was not built";
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    EXPECT_EQ(page.find("<!--@"), std::string::npos);

    velmora::FakeServices services;
    velmora::SynthEffect synth(quietHost, services);
    for (int index = velmora::kGlobalFirst; index < velmora::kNumParams; ++index) {
        const velmora::ParamDesc& d = *synth.descriptor(index);
        if (d.controller == 0) continue;
        // The number is closed off on both sides, so controller 7 is not found in 17 or 70. The
        // plain cell that must follow keeps out a parameter index with another cc cell after it.
        const std::string cell = "<td class=\"cc\">" + std::to_string(d.controller) + "</td><td>";
        EXPECT_NE(page.find(cell), std::string::npos) << "controller " << d.controller << " of " << d.name;
    }
    for (int p = 0; p < velmora::kNumPrograms; ++p) {
        char name[64] = {};
        synth.getProgramNameIndexed(0, p, name);
        EXPECT_NE(page.find("<li>" + std::string(name) + "</li>"), std::string::npos) << name;
    }
}

TEST(BuiltManual, TellsHowToStartHowTheRendererNamesParametersAndWhereArdourStops) {
    std::ifstream in(MANUAL_PATH);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    // These literals move with the parameter layout: the same control lies 577 indices further on
    // in the next row, as in 680, 1257 and 1834.
    for (const char* part : {
             "id=\"first-sound\"", "./build.sh", "<b>Velmo</b> (1)", "limit-n-automatables",
             "from <span class=\"mono\">row 1 filter type</span> (index 679) on",
             "<td class=\"mono\">row 1 filter frequency</td><td class=\"cc\">680</td><td class=\"cc\">1257</td>"
             "<td class=\"cc\">1834</td>",
             "<td class=\"mono\">row 1 mod 3 amount</td><td class=\"cc\">705</td>",
             "<td class=\"mono\">glide</td><td class=\"cc\">134</td>",
         })
        EXPECT_NE(page.find(part), std::string::npos) << part;
}

// The library section: each category as a heading in menu order, each sound one line under it.
TEST(BuiltManual, ListsTheLibraryByCategory) {
    std::ifstream in(MANUAL_PATH);
    ASSERT_TRUE(in) << MANUAL_PATH << " was not built";
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    std::size_t at = page.find("<h2 id=\"library\">");
    ASSERT_NE(at, std::string::npos);
    // With no later section this is npos, the largest size_t, so the bounds below still work.
    const std::size_t end = page.find("<h2 ", at + 1);
    for (int k = 0; k < velmora::libraryCategoryCount(); ++k) {
        // The search starts at the previous category's heading, so a category out of menu order is
        // missed or found beyond the section's end, and fails.
        const std::size_t heading = page.find(std::string("<h3>") + velmora::libraryCategory(k) + "</h3>", at);
        ASSERT_LT(heading, end) << velmora::libraryCategory(k);
        const std::size_t next = page.find("<h3>", heading + 1);
        for (int i = 0; i < velmora::librarySoundCount(); ++i) {
            const velmora::LibrarySound& sound = velmora::librarySound(i);
            if (std::string(sound.category) != velmora::libraryCategory(k)) continue;
            // Searching from the heading ignores earlier mentions; the line must then come before
            // the next heading or the section's end, whichever is first.
            const std::size_t line = page.find(std::string("<li><b>") + sound.name + "</b> &mdash; ", heading);
            EXPECT_LT(line, std::min(next, end)) << sound.name << " is not under " << sound.category;
        }
        at = heading;
    }
}

}  // namespace
