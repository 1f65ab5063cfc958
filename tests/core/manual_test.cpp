// "view help" opens the manual from the installation folder, or asks to search for it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

constexpr int kViewHelp = 137;
const char* const kManual = "/opt/velmora/poo/VelmoraManual.htm";

// Off the editor's thread the manual opens on a thread of its own: waits until no request
// runs any more (at most ten seconds), then reads what was opened.
std::vector<std::string> openedAfter(SynthEffect& synth, FakeServices& fake) {
    for (int i = 0; i < 1000 && synth.manualRequestRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fake.openedDocuments();
}

// A press opens the manual: a value that stays on does not open it again (a host restoring a
// song sets every parameter, a controller may resend it), nor does a press within a few
// seconds of the last opening.
TEST_F(SynthTest, ViewHelpOpensTheManualOnAPressAtMostOnceInAFewSeconds) {
    services.addOpenableDocument(kManual);
    synth->setParameter(kViewHelp, 0.5f);
    EXPECT_TRUE(openedAfter(*synth, services).empty());
    for (int i = 0; i < 100; ++i) synth->setParameter(kViewHelp, 1.0f);
    EXPECT_EQ(openedAfter(*synth, services), (std::vector<std::string>{kManual}));
    synth->setParameter(kViewHelp, 0.0f);
    synth->setParameter(kViewHelp, 1.0f);
    EXPECT_EQ(openedAfter(*synth, services).size(), 1u);
    services.advanceMilliseconds(SynthEffect::kManualIntervalMs);
    synth->setParameter(kViewHelp, 0.0f);
    synth->setParameter(kViewHelp, 1.0f);
    EXPECT_EQ(openedAfter(*synth, services), (std::vector<std::string>{kManual, kManual}));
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
        fake.queueMessageAnswer(c.answer);
        {
            SynthEffect s(recordingHost, fake, &SynthEditor::make);
            s.setParameter(kViewHelp, 1.0f);
        }  // the manual's thread has finished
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

// A song restored again and again with "view help" stored on opens the manual once.
TEST_F(SynthTest, AProgramWithViewHelpOnOpensTheManualOnceWhenLoadedAgainAndAgain) {
    services.addOpenableDocument(kManual);
    synth->setParameter(kViewHelp, 1.0f);
    EXPECT_EQ(openedAfter(*synth, services).size(), 1u);
    for (int i = 0; i < 10; ++i) {
        synth->setProgram(1);
        synth->setProgram(0);  // program 0 now holds "view help" on
    }
    EXPECT_EQ(openedAfter(*synth, services).size(), 1u);
}

TEST(Manual, AnInstallationFolderTooLongForThePathStillAsks) {
    FakeServices fake;
    fake.setInstallationFolder(std::string(505, 'a').insert(0, "/").c_str());
    {
        SynthEffect s(recordingHost, fake, &SynthEditor::make);
        s.setParameter(kViewHelp, 1.0f);
    }
    EXPECT_TRUE(fake.openedDocuments().empty());
    EXPECT_EQ(fake.shownMessages().size(), 1u);
}

}  // namespace
}  // namespace velmora::test
