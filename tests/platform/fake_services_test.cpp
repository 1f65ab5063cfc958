/*
 * Checks the scripted platform services that let other code run without a real system. Each test
 * makes its own fake, sets values or queues answers first, makes the calls and then compares the
 * results and the recorded calls. Queued answers are used up before the defaults or listed paths
 * apply. Child windows need the window system switched on beforehand; their input waits in a queue
 * until tick hands it to the client, and what is shown lands in a screen buffer that can be read
 * back.
 */
#include "platform/fake/fake_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(FakeServices, DefaultsBeforeAnyScript) {
    FakeServices fake;
    // Starts as a non-empty string, so reading back an empty one proves that the call wrote the
    // terminator.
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
    // 0xFFFFFFF0 lies 0x10 below 2^32, so adding 0x20 passes zero and ends at 0x10, as a 32-bit
    // millisecond counter does.
    fake.advanceMilliseconds(0x20);

    char out[64] = "?";
    fake.installationFolder(out, sizeof out);
    EXPECT_STREQ(out, "C:\\Program Files\\Velmora");
    // The path has 24 characters. One that does not fit is dropped whole rather than cut, since a
    // shortened path would name another folder.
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
    // The queue outranks the list of openable paths: the first answer refuses an openable file,
    // the second opens one that is not listed.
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
    // The record holds refused documents too, in the order of the calls.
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
    // The name is known, but its path does not fit in 8 bytes, so the search counts as failed and
    // the output is emptied.
    EXPECT_FALSE(fake.searchFile("manual.pdf", small, sizeof small));
    EXPECT_STREQ(small, "");
    // Failed searches and repeated names are recorded as well.
    EXPECT_EQ(fake.searchedNames(), (std::vector<std::string>{"manual.pdf", "other.pdf", "manual.pdf"}));
}

TEST(FakeServices, MessageBoxesTakeQueuedAnswersThenDefaultAndAreRecorded) {
    FakeServices fake;
    // Only the first two boxes have queued answers. After that the buttons decide: a Yes/No box
    // answers No and an OK box answers Ok.
    fake.queueMessageAnswer(MessageAnswer::Yes);
    fake.queueMessageAnswer(MessageAnswer::Ok);
    // Only its address matters, as an owner to be recognised in the record.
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
    // Calls through the base reference, as the program's code does, so the script must also take
    // effect by virtual dispatch.
    PlatformServices& services = fake;
    char out[32];
    services.installationFolder(out, sizeof out);
    EXPECT_STREQ(out, "/opt/velmora");
}

// Pointer events and exposes go into separate lists, so the order is checked within each kind but
// not between the two.
struct RecordingClient final : ChildWindowClient {
    void onPointer(const PointerEvent& e) override { log.push_back({e.type, e.x, e.y, e.buttons}); }
    void onExpose(int x, int y, int width, int height) override { exposes.push_back({x, y, width, height}); }
    struct Pointer {
        PointerEvent::Type type;
        int x, y, buttons;
        // Lets whole lists of events be compared with one EXPECT_EQ.
        bool operator==(const Pointer&) const = default;
    };
    std::vector<Pointer> log;
    std::vector<WindowRect> exposes;
};

TEST(FakeServices, ChildWindowsOnlyWithAWindowSystem) {
    FakeServices fake;
    RecordingClient client;
    int parent = 0;
    // Without a window system the result is null, which callers have to expect.
    EXPECT_EQ(fake.createChildWindow(&parent, 64, 32, client), nullptr);
    EXPECT_EQ(fake.childWindow(), nullptr);

    fake.setWindowSystem(true);
    std::unique_ptr<ChildWindow> window = fake.createChildWindow(&parent, 64, 32, client);
    ASSERT_NE(window, nullptr);
    // The fake hands out a plain pointer to the window that the caller's unique_ptr owns. It
    // becomes null once that window is destroyed.
    FakeChildWindow* fakeWindow = fake.childWindow();
    ASSERT_EQ(fakeWindow, window.get());
    EXPECT_EQ(fakeWindow->parent(), &parent);
    EXPECT_EQ(fakeWindow->width(), 64);
    EXPECT_EQ(fakeWindow->height(), 32);
    window.reset();
    EXPECT_EQ(fake.childWindow(), nullptr);
}

TEST(FakeServices, ChildWindowDeliversQueuedInputAtTickAndKeepsWhatWasShown) {
    FakeServices fake;
    fake.setWindowSystem(true);
    RecordingClient client;
    std::unique_ptr<ChildWindow> window = fake.createChildWindow(nullptr, 4, 3, client);
    FakeChildWindow& fakeWindow = *fake.childWindow();

    using Type = PointerEvent::Type;
    fakeWindow.queuePointer(Type::Press, 1, 2, kPrimaryButton);
    fakeWindow.queueExpose(0, 1, 4, 2);
    fakeWindow.queuePointer(Type::Release, 3, 2, 0);
    // Queuing alone must not call the client; delivery waits for the tick.
    EXPECT_TRUE(client.log.empty());
    window->tick();
    EXPECT_EQ(client.log, (std::vector<RecordingClient::Pointer>{{Type::Press, 1, 2, 1}, {Type::Release, 3, 2, 0}}));
    EXPECT_EQ(client.exposes, (std::vector<WindowRect>{{0, 1, 4, 2}}));

    // A 5 x 2 image with pixel values 1 to 30, shown over the window's corner: the part
    // inside both lands in place.
    std::vector<uint8_t> image(5 * 2 * 3);
    // The 30 bytes all differ, so a wrong row, column or colour channel shows up in the
    // comparison.
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i + 1);
    window->show({image.data(), 5, 2}, 2, 1, 10, 10);
    std::vector<uint8_t> expected(4 * 3 * 3, 0);
    // From (2, 1) the 4 x 3 window has room for two columns, and the image has just one row left,
    // so 2 pixels or 6 bytes are copied. Image pixel (2, 1) goes to window pixel (2, 1): bytes 21
    // to 26 of the image, values 22 to 27, land at bytes 18 to 23 of the screen. The rest stays
    // zero.
    for (int c = 0; c < 6; ++c) expected[(1 * 4 + 2) * 3 + c] = image[(1 * 5 + 2) * 3 + c];
    EXPECT_EQ(fakeWindow.screen(), expected);
    // The rectangle is recorded as requested, not cut to the window.
    EXPECT_EQ(fakeWindow.shown(), (std::vector<WindowRect>{{2, 1, 10, 10}}));

    PointerState pointer;
    // The position lies outside the 4 x 3 window and must come back unclamped, negative value
    // included.
    fakeWindow.setPointer(7, -1, kSecondaryButton);
    ASSERT_TRUE(window->pointer(pointer));
    EXPECT_EQ(pointer.x, 7);
    EXPECT_EQ(pointer.y, -1);
    EXPECT_EQ(pointer.buttons, kSecondaryButton);
    fakeWindow.setPointerUnavailable();
    EXPECT_FALSE(window->pointer(pointer));
}

}  // namespace
}  // namespace velmora
