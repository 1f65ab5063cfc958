#include "platform/fake/fake_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(FakeServices, DefaultsBeforeAnyScript) {
    FakeServices fake;
    char out[16] = "?";
    fake.installationFolder(out, sizeof out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(fake.pathSeparator(), '/');
    EXPECT_EQ(fake.screenWidth(), 1920);
    EXPECT_EQ(fake.screenHeight(), 1080);
    EXPECT_EQ(fake.milliseconds(), 0u);
    EXPECT_FALSE(fake.openDocument("/any.pdf"));
    EXPECT_FALSE(fake.searchFile("any.pdf", out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(FakeServices, ScriptedValues) {
    FakeServices fake;
    fake.setInstallationFolder("C:\\Program Files\\Velmora");
    fake.setPathSeparator('\\');
    fake.setScreenSize(1280, 800);
    fake.setMilliseconds(0xFFFFFFF0u);
    fake.advanceMilliseconds(0x20);

    char out[64] = "?";
    fake.installationFolder(out, sizeof out);
    EXPECT_STREQ(out, "C:\\Program Files\\Velmora");
    char small[8] = "?";
    fake.installationFolder(small, sizeof small);
    EXPECT_STREQ(small, "");  // does not fit: empty, terminated
    EXPECT_EQ(fake.pathSeparator(), '\\');
    EXPECT_EQ(fake.screenWidth(), 1280);
    EXPECT_EQ(fake.screenHeight(), 800);
    EXPECT_EQ(fake.milliseconds(), 0x10u);  // wrapped
}

TEST(FakeServices, OpenDocumentAnswersFromQueueThenOpenablePaths) {
    FakeServices fake;
    fake.addOpenableDocument("/doc/manual.pdf");
    fake.queueOpenDocumentResult(false);
    fake.queueOpenDocumentResult(true);
    struct Step {
        const char* path;
        bool result;
    };
    const Step steps[] = {
        {"/doc/manual.pdf", false},  // queued
        {"/doc/missing.pdf", true},  // queued
        {"/doc/manual.pdf", true},   // queue empty: openable
        {"/doc/missing.pdf", false},
    };
    std::vector<std::string> expectedRecord;
    for (const Step& step : steps) {
        EXPECT_EQ(fake.openDocument(step.path), step.result) << step.path;
        expectedRecord.push_back(step.path);
    }
    EXPECT_EQ(fake.openedDocuments(), expectedRecord);
}

TEST(FakeServices, SearchFileFindsScriptedNamesAndRecordsEveryName) {
    FakeServices fake;
    fake.setSearchResult("manual.pdf", "/usr/share/doc/velmora/manual.pdf");
    char out[64] = "?";
    EXPECT_TRUE(fake.searchFile("manual.pdf", out, sizeof out));
    EXPECT_STREQ(out, "/usr/share/doc/velmora/manual.pdf");
    EXPECT_FALSE(fake.searchFile("other.pdf", out, sizeof out));
    EXPECT_STREQ(out, "");
    char small[8] = "?";
    EXPECT_FALSE(fake.searchFile("manual.pdf", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_EQ(fake.searchedNames(), (std::vector<std::string>{"manual.pdf", "other.pdf", "manual.pdf"}));
}

TEST(FakeServices, MessageBoxesTakeQueuedAnswersThenDefaultAndAreRecorded) {
    FakeServices fake;
    fake.queueMessageAnswer(MessageAnswer::Yes);
    fake.queueMessageAnswer(MessageAnswer::Ok);
    int window = 0;
    struct Step {
        void* owner;
        const char* text;
        const char* caption;
        MessageButtons buttons;
        MessageIcon icon;
        MessageAnswer answer;
    };
    const Step steps[] = {
        {&window, "Open the manual?", "Help", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::Yes},
        {nullptr, "Saved.", "Bank", MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok},
        {&window, "Replace?", "Bank", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No},
        {nullptr, "Done.", "Bank", MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok},
    };
    for (const Step& step : steps)
        EXPECT_EQ(fake.messageBox(step.owner, step.text, step.caption, step.buttons, step.icon), step.answer)
            << step.text;

    const std::vector<ShownMessage> shown = fake.shownMessages();
    ASSERT_EQ(shown.size(), std::size(steps));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].owner, steps[i].owner);
        EXPECT_EQ(shown[i].text, steps[i].text);
        EXPECT_EQ(shown[i].caption, steps[i].caption);
        EXPECT_EQ(shown[i].buttons, steps[i].buttons);
        EXPECT_EQ(shown[i].icon, steps[i].icon);
    }
}

TEST(FakeServices, ServesThroughTheInterface) {
    FakeServices fake;
    fake.setInstallationFolder("/opt/velmora");
    PlatformServices& services = fake;
    char out[32];
    services.installationFolder(out, sizeof out);
    EXPECT_STREQ(out, "/opt/velmora");
}

}  // namespace
}  // namespace velmora
