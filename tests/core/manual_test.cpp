// "view help" opens the manual from the installation folder, or asks to search for it.
#include <gtest/gtest.h>

#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

constexpr int kViewHelp = 137;
const char* const kManual = "/opt/velmora/poo/VelmoraManual.htm";

TEST_F(SynthTest, ViewHelpOpensTheManualOnEveryWholeValue) {
    services.addOpenableDocument(kManual);
    synth->setParameter(kViewHelp, 0.5f);
    EXPECT_TRUE(services.openedDocuments().empty());
    synth->setParameter(kViewHelp, 1.0f);
    synth->setParameter(kViewHelp, 1.0f);
    EXPECT_EQ(services.openedDocuments(), (std::vector<std::string>{kManual, kManual}));
    EXPECT_TRUE(services.shownMessages().empty());
}

TEST_F(SynthTest, MissingManualOffersASearch) {
    struct Case {
        const char* what;
        MessageAnswer answer;
        const char* found;  // what the search finds, or null
        std::vector<std::string> opened;
        std::vector<std::string> texts;
    };
    const std::string ask = "Could not find manual! Would you like to search for it?";
    const Case cases[] = {
        {"declined", MessageAnswer::No, "/usr/share/doc/velmora/VelmoraManual.htm", {kManual}, {ask}},
        {"found", MessageAnswer::Yes, "/usr/share/doc/velmora/VelmoraManual.htm",
         {kManual, "/usr/share/doc/velmora/VelmoraManual.htm"}, {ask}},
        {"not found", MessageAnswer::Yes, nullptr, {kManual}, {ask, "Could not find manual!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeServices fake;
        fake.setInstallationFolder("/opt/velmora");
        if (c.found) fake.setSearchResult("VelmoraManual.htm", c.found);
        SynthEffect s(recordingHost, fake);
        fake.queueMessageAnswer(c.answer);
        s.setParameter(kViewHelp, 1.0f);
        EXPECT_EQ(fake.openedDocuments(), c.opened);
        std::vector<std::string> texts;
        for (const ShownMessage& m : fake.shownMessages()) {
            texts.push_back(m.text);
            EXPECT_EQ(m.caption, "Velmora");
        }
        EXPECT_EQ(texts, c.texts);
        if (!fake.shownMessages().empty()) {
            EXPECT_EQ(fake.shownMessages()[0].buttons, MessageButtons::YesNo);
        }
    }
}

TEST_F(SynthTest, AProgramWithViewHelpOnOpensTheManualWhenLoaded) {
    services.addOpenableDocument(kManual);
    synth->setParameter(kViewHelp, 1.0f);
    synth->setProgram(1);
    synth->setProgram(0);  // program 0 now holds "view help" on
    EXPECT_EQ(services.openedDocuments().size(), 2u);
}

TEST(Manual, AnInstallationFolderTooLongForThePathStillAsks) {
    FakeServices fake;
    fake.setInstallationFolder(std::string(505, 'a').insert(0, "/").c_str());
    SynthEffect s(recordingHost, fake);
    s.setParameter(kViewHelp, 1.0f);
    EXPECT_TRUE(fake.openedDocuments().empty());
    EXPECT_EQ(fake.shownMessages().size(), 1u);
}

}  // namespace
}  // namespace velmora::test
