// The message box and the sample file chooser as real windows on a private Xvfb, answered by
// xdotool as a user would: the dialog's loop runs in the test's thread, the user in another.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/toolkit/png_file.h"
#include "platform/linux/dialogs/file_chooser_dialog.h"
#include "platform/linux/services/linux_services.h"
#include "platform/linux/dialogs/message_box_dialog.h"
#include "tests/platform/test_support.h"
#include "tests/support/xvfb_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velmora::linux_platform {
namespace {

using test::ScopedEnv;

// Returns the property's bytes, or an empty string when it is not set. The 1024 is a length in
// 32-bit units, so up to 4096 bytes are read. Xlib allocates the data, which has to go back
// through XFree after the copy.
std::string textProperty(Display* display, Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1024, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        text.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return text;
}

// Keeps each previewed path in order, so a test can check both which files were previewed and how
// often. The dialog calls it in the test's own thread, so it needs no lock.
struct RecordingHook final : SampleDialogHook {
    bool onSelectionChanged(const char* path) override {
        paths.push_back(path);
        return true;
    }
    std::vector<std::string> paths;
};

// Gives each test a host window with an editor window in it, and withUser to answer a blocking
// dialog from a second thread. That thread opens its own display connection and leaves the
// fixture's x_ to the test's thread.
class DialogWindowTest : public test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked before x_ is used.
        if (IsSkipped() || HasFailure()) return;
        // The chooser keeps the folders it was used in: in a settings file of the test's own.
        config_.emplace("XDG_CONFIG_HOME", configFolder_ / "cfg");
        // The host's window at (100, 50), with the editor's window inside it as the owner.
        host_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 100, 50, 400, 300, 0, 0, 0);
        editor_ = XCreateSimpleWindow(x_, host_, 10, 10, 200, 100, 0, 0, 0);
        XMapWindow(x_, host_);
        XMapWindow(x_, editor_);
        // Another connection will name these windows, so the server must have handled their
        // creation before a dialog gets the owner's id.
        XSync(x_, False);
    }

    // The pointer carries the X window id itself, as the services expect an owner; it must not be
    // dereferenced.
    void* owner() const { return reinterpret_cast<void*>(uintptr_t(editor_)); }

    // Runs the dialog in this thread while user(window) acts in another once the window of this
    // title is shown. Should the user fail to end the dialog, the window is destroyed after a
    // while, so that the test fails rather than hangs.
    template <typename Dialog, typename User>
    void withUser(const std::string& title, Dialog dialog, User user) {
        // Set by the test's thread when the dialog returns and polled by the driver. The driver
        // refers to this and to the caller's variables by reference, which holds because withUser
        // joins it before returning.
        std::atomic<bool> done{false};
        std::thread driver([&] {
            Display* display = XOpenDisplay(server_.name().c_str());
            if (display == nullptr) return;
            Window window = 0;
            // Tries for about five seconds, 500 times 10 ms, and gives up early if the dialog has
            // returned without being found.
            for (int i = 0; i < 500 && window == 0 && !done; ++i) {
                window = findWindow(display, title);
                if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (window != 0) user(display, window);
            // After the user's input the dialog gets another five seconds or so to end by itself.
            for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The window is looked up again by its title, since the earlier id may no longer exist
            // by now. Destroying it is what lets the blocked dialog return.
            if (!done && (window = findWindow(display, title)) != 0) {
                ADD_FAILURE() << "the dialog did not end";
                XDestroyWindow(display, window);
                XSync(display, False);
            }
            XCloseDisplay(display);
        });
        dialog();
        done = true;
        // After the join, whatever the user function wrote can be read by the test without a race.
        driver.join();
    }

    // Waits until the window is viewable: its properties are all set before it is mapped.
    static void waitViewable(Display* display, Window window) {
        XWindowAttributes attributes = {};
        // Waits up to about three seconds and then returns without a failure; what follows reports
        // the trouble.
        for (int i = 0; i < 300; ++i) {
            if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Runs xdotool on the viewable window with "%1" standing for it.
    void xdotool(Display* display, Window window, std::vector<std::string> arguments) {
        waitViewable(display, window);
        // The arguments are a copy, so the case tables keep their "%1" and can serve for windows
        // with other ids.
        for (std::string& argument : arguments)
            if (argument == "%1") argument = std::to_string(window);
        // The base class must be named: this function hides the inherited one of the same name.
        EXPECT_EQ(XvfbTest::xdotool(arguments), 0);
    }

    Window host_ = 0, editor_ = 0;
    LinuxServices services_;
    test::TempFolder configFolder_;
    // Optional because the variable is set in SetUp, not at construction. Declared after
    // configFolder_, it is destroyed before the folder it points into.
    std::optional<ScopedEnv> config_;
};

TEST_F(DialogWindowTest, MessageBoxAnswersByButtonKeyAndClose) {
    const char* text = "Stereo sample! Use left channel? (NO = right)";
    // This box is not shown. It is built with the same text and buttons as the real one, so its
    // button rectangles tell where to click in the real window.
    MessageBoxDialog layout(text, MessageButtons::YesNo, MessageIcon::Question);
    const gui::CRect yes = layout.buttonRects()[0], no = layout.buttonRects()[1];
    const auto centre = [](const gui::CRect& r) {
        return std::vector<std::string>{std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)};
    };
    struct Case {
        const char* what;
        MessageButtons buttons;
        std::vector<std::string> input;  // empty: the window manager's close
        MessageAnswer expected;
    };
    const std::vector<std::string> clickYes = {"mousemove", "--window", "%1", centre(yes)[0], centre(yes)[1], "click", "1"};
    const std::vector<std::string> clickNo = {"mousemove", "--window", "%1", centre(no)[0], centre(no)[1], "click", "1"};
    // Escape and the window manager's close count as No when there are two buttons, and Escape
    // counts as Ok when that is the one button there is.
    const Case cases[] = {
        {"click on Yes", MessageButtons::YesNo, clickYes, MessageAnswer::Yes},
        {"click on No", MessageButtons::YesNo, clickNo, MessageAnswer::No},
        {"Enter", MessageButtons::YesNo, {"windowfocus", "--sync", "%1", "key", "Return"}, MessageAnswer::Yes},
        {"Escape", MessageButtons::YesNo, {"windowfocus", "--sync", "%1", "key", "Escape"}, MessageAnswer::No},
        {"close", MessageButtons::YesNo, {}, MessageAnswer::No},
        {"Escape in an OK box", MessageButtons::Ok, {"windowfocus", "--sync", "%1", "key", "Escape"}, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A caption of its own for each case keeps findWindow from matching another case's box.
        const std::string caption = std::string("Velmora ") + c.what;
        // None of the Yes/No cases expects Ok, so in those an answer that was not assigned fails
        // the check.
        MessageAnswer answer = MessageAnswer::Ok;
        Window shown = 0, transientFor = 0;
        int x = -1, y = -1, width = 0, height = 0;
        std::string netName;
        withUser(
            caption,
            [&] { answer = services_.messageBox(owner(), text, caption.c_str(), c.buttons, MessageIcon::Question); },
            [&](Display* display, Window window) {
                shown = window;
                waitViewable(display, window);
                XGetTransientForHint(display, window, &transientFor);
                netName = textProperty(display, window, "_NET_WM_NAME");
                if (!c.input.empty()) {
                    xdotool(display, window, c.input);
                    return;
                }
                // What a window manager sends for its close button.
                xdotool(display, window, {"sleep", "0.1"});
                XWindowAttributes attributes;
                Window child = 0;
                XGetWindowAttributes(display, window, &attributes);
                // The attributes give a position relative to the parent window; translating the
                // window's own corner to the root gives screen coordinates, which the centring
                // check needs.
                XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
                width = attributes.width;
                height = attributes.height;
                // The close request follows the WM_PROTOCOLS convention: 32-bit format, the
                // protocol's atom first and a timestamp second. With an empty event mask the
                // server delivers it to the client that created the window, the dialog.
                XEvent close = {};
                close.xclient.type = ClientMessage;
                close.xclient.window = window;
                close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
                close.xclient.format = 32;
                close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
                close.xclient.data.l[1] = CurrentTime;
                XSendEvent(display, window, False, NoEventMask, &close);
                // XSendEvent merely queues the request. The sync sends it now, before the driver
                // settles down to wait for the dialog to end.
                XSync(display, False);
            });
        EXPECT_NE(shown, 0u);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(transientFor, host_);  // the owner's top-level window
        EXPECT_EQ(netName, caption);
        if (c.input.empty()) {
            // Centred on the host's window at (100, 50), 400 x 300.
            EXPECT_EQ(width, layout.frame().getViewSize().width());
            // The centre is 100 + 400 / 2 = 300 across and 50 + 300 / 2 = 200 down.
            EXPECT_EQ(x + width / 2, 300);
            EXPECT_EQ(y + height / 2, 200);
        }
        EXPECT_EQ(findWindow(x_, caption), 0u);  // gone
    }
}

TEST_F(DialogWindowTest, FileChooserPreviewsAClickedFileAndChoosesADoubleClickedOne) {
    test::TempFolder folder;
    for (const char* name : {"a.wav", "bb.wav", "notes.txt", "sub/c.wav"}) test::writeFile(folder / name, "x");
    const std::string entry = folder / "a.wav";
    // A chooser that is not shown, opened on the same file as the real ones, so its list and row
    // rectangles match theirs.
    const FileChooserDialog layout(entry.c_str(), FileChooserSurroundings{}, nullptr);
    const auto rowOf = [&](const char* name) {
        for (size_t i = 0; i < layout.model().entries().size(); ++i)
            if (layout.model().entries()[i].name == name) return layout.rowRect(int(i));
        return gui::CRect{};
    };
    const gui::CRect bb = rowOf("bb.wav"), a = rowOf("a.wav");
    ASSERT_FALSE(bb.empty());
    // A click point 40 pixels in from the row's left edge and halfway down it, relative to the
    // window.
    const std::string bbX = std::to_string(bb.left + 40), bbY = std::to_string((bb.top + bb.bottom) / 2);
    const std::string aX = std::to_string(a.left + 40), aY = std::to_string((a.top + a.bottom) / 2);

    struct Case {
        const char* what;
        size_t capacity;
        std::vector<std::string> input;
        bool result;
        std::string path;
        std::vector<std::string> previews;
    };
    // The 0.6 s pause keeps the first click from counting as part of the double click after it.
    // Clicking a file that is already selected gives no second preview. In the last case the
    // buffer fits the path of a.wav exactly, and bb.wav is one character longer, so the choice is
    // refused and the buffer keeps the old path.
    const Case cases[] = {
        {"click, then double click", 512,
         {"mousemove", "--window", "%1", bbX, bbY, "click", "1", "sleep", "0.6", "click", "--repeat", "2", "--delay", "60", "1"},
         true, folder / "bb.wav", {folder / "bb.wav"}},
        {"keys", 512, {"windowfocus", "--sync", "%1", "key", "Down", "key", "Return"}, true, folder / "bb.wav",
         {folder / "bb.wav"}},
        {"clicks on two files, then Escape", 512,
         {"mousemove", "--window", "%1", bbX, bbY, "click", "1", "sleep", "0.6", "mousemove", "--window", "%1", aX, aY,
          "click", "1", "windowfocus", "--sync", "%1", "key", "Escape"},
         false, entry, {folder / "bb.wav", folder / "a.wav"}},
        {"a choice longer than the buffer", entry.size() + 1,
         {"mousemove", "--window", "%1", bbX, bbY, "click", "--repeat", "2", "--delay", "60", "1"}, false, entry,
         {folder / "bb.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string title = std::string("Sample for velmora row 0 ") + c.what;
        std::vector<char> path(c.capacity, 0);
        memcpy(path.data(), entry.c_str(), entry.size() + 1);
        RecordingHook hook;
        // Starts as the opposite of what is expected, so a result that was not assigned fails.
        bool result = !c.result;
        withUser(
            title, [&] { result = services_.openSampleDialog(owner(), title.c_str(), path.data(), path.size(), &hook); },
            [&](Display* display, Window window) { xdotool(display, window, c.input); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::string(path.data()), c.path);
        EXPECT_EQ(hook.paths, c.previews);
    }
}

// The window's pixels as the server has them, for a person to look at when
// VELMORA_TEST_PICTURES names a folder.
void keepWindowPicture(Display* display, Window window, const char* name) {
    const char* folder = std::getenv("VELMORA_TEST_PICTURES");
    if (folder == nullptr) return;
    XWindowAttributes attributes = {};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return;
    // The image holds the window's current content, read back from the server. It belongs to the
    // caller and is released by XDestroyImage once the pixels are copied.
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return;
    gui::Pixmap picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            // Takes the pixel as 0xRRGGBB: 0x336699 gives red 51, green 102, blue 153.
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.set(x, y, {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 0});
        }
    XDestroyImage(image);
    gui::writePng(std::string(folder) + "/" + name + ".png", picture);
}

TEST_F(DialogWindowTest, FileChooserStartsWhereItWasLastUsedOffersPlacesAndTakesTypedNames) {
    test::TempFolder temp;
    for (const char* name : {"lib/a.wav", "lib/sub/b.wav", "other/c.wav", "home/Music/m.wav"})
        test::writeFile(temp / name, "x");
    // Replaces the fixture's settings folder for this test, so the file can start with a known
    // line and be compared in full at the end.
    ScopedEnv config("XDG_CONFIG_HOME", temp / "cfg");
    ScopedEnv home("HOME", temp / "home");
    test::writeFile(temp / "cfg/velmora/velmora.conf", "InstallDir=/opt/velmora\n");
    FileChooserSurroundings surroundings;
    surroundings.home = temp / "home";
    const FileChooserDialog layout("", surroundings, nullptr);
    const gui::CRect homePlace = layout.placeRect(0);
    ASSERT_FALSE(homePlace.empty());

    // xdotool's "type" takes the rest of its command line: each typed text is a call of its own.
    using Calls = std::vector<std::vector<std::string>>;
    const std::vector<std::string> focus = {"windowfocus", "--sync", "%1"};
    const auto type = [](std::string text) { return std::vector<std::string>{"type", "--delay", "20", std::move(text)}; };
    const std::vector<std::string> enter = {"key", "Return"};
    struct Case {
        const char* what;
        std::string entry;  // the current sample
        Calls calls;
        std::string path;  // "" for a cancel
    };
    // The cases run in order and lean on each other: the second opens in lib/sub because the first
    // chose a file there. In the first, six backspaces turn "sub/bx.wavv" into "sub/b", and ".wav"
    // completes it.
    const Case cases[] = {
        // Opens in the home folder; an absolute folder, then a name relative to it, mended.
        {"typed folder and file", "",
         {focus, type(temp / "lib"), enter, type("sub/bx.wavv"),
          {"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}, type(".wav"), enter},
         temp / "lib/sub/b.wav"},
        // Opens where the last file came from: ".." first, then b.wav.
        {"the last used folder", "", {focus, {"key", "Down", "Down", "Return"}}, temp / "lib/sub/b.wav"},
        // A place, then a name typed below it (the picture is taken before Enter).
        {"a place", temp / "other/c.wav",
         {{"mousemove", "--window", "%1", std::to_string(homePlace.left + 30),
           std::to_string((homePlace.top + homePlace.bottom) / 2), "click", "1"},
          focus, type("Music/m.wav"), {"sleep", "0.3"}},
         temp / "home/Music/m.wav"},
        // A name that is nowhere: Enter leaves the dialog open, Escape cancels.
        {"a missing name", "", {focus, type("nothing.wav"), {"key", "Return", "sleep", "0.3"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string title = std::string("Sample for velmora row 1 ") + c.what;
        std::vector<char> path(512, 0);
        memcpy(path.data(), c.entry.c_str(), c.entry.size() + 1);
        bool result = false;
        withUser(
            title, [&] { result = services_.openSampleDialog(owner(), title.c_str(), path.data(), path.size(), nullptr); },
            [&](Display* display, Window window) {
                for (const std::vector<std::string>& call : c.calls) xdotool(display, window, call);
                // The case's text also selects what happens here. Renaming "a place" would leave
                // out the Enter that accepts the name, and renaming "a missing name" the Escape
                // that ends the dialog.
                if (std::string(c.what) == "a place") {
                    keepWindowPicture(display, window, "file-chooser-places-typed");
                    xdotool(display, window, enter);
                } else if (std::string(c.what) == "a missing name") {
                    keepWindowPicture(display, window, "file-chooser-missing-name");
                    xdotool(display, window, {"key", "Escape"});
                }
            });
        EXPECT_EQ(result, !c.path.empty());
        // After a cancel the buffer must still hold the sample it came with.
        EXPECT_EQ(std::string(path.data()), c.path.empty() ? c.entry : c.path);
    }
    // The settings file keeps its other lines, with the folders last used.
    EXPECT_EQ(test::readFile(temp / "cfg/velmora/velmora.conf"),
              "InstallDir=/opt/velmora\nLastFolder=" + temp / "home/Music" + "\nRecentFolder=" + temp / "lib/sub" + "\n");
}

TEST_F(DialogWindowTest, PresetChooserSavesATypedNameAndAsksBeforeReplacing) {
    test::TempFolder temp;
    test::writeFile(temp / "old.fxb", "x");
    const std::vector<std::string> focus = {"windowfocus", "--sync", "%1"};
    struct Case {
        const char* what;
        std::string entry;
        std::vector<std::string> input;  // on the chooser
        const char* replaceKey;          // the overwrite question's answer, null: not asked
        std::string path;                // "" when cancelled
    };
    // The typed "new bank" takes the place of the offered name and gains the .fxb ending. With no
    // typing, Return accepts old.fxb, which exists, so the question must come first.
    const Case cases[] = {
        {"a new name", temp / "old.fxb", {"type", "--delay", "20", "new bank"}, nullptr, temp / "new bank.fxb"},
        {"over the old one, yes", temp / "old.fxb", {}, "Return", temp / "old.fxb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> path(512, 0);
        memcpy(path.data(), c.entry.c_str(), c.entry.size() + 1);
        bool result = false;
        bool asked = false;
        withUser(
            "Save bank",
            [&] {
                result = services_.presetDialog(owner(), FileDialogMode::Save, PresetFileKind::Bank, path.data(), path.size());
            },
            [&](Display* display, Window window) {
                if (!c.input.empty()) {
                    xdotool(display, window, focus);
                    xdotool(display, window, c.input);
                }
                xdotool(display, window, {"windowfocus", "--sync", "%1", "key", "Return"});
                if (c.replaceKey == nullptr) return;
                Window question = 0;
                // The question is a second window, titled "Velmora", that opens while the chooser
                // is still running. It is awaited for about three seconds, and answered through
                // its own id, not the chooser's.
                for (int i = 0; i < 300 && question == 0; ++i) {
                    question = findWindow(display, "Velmora");
                    if (question == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                asked = question != 0;
                if (asked) xdotool(display, question, {"windowfocus", "--sync", "%1", "key", c.replaceKey});
            });
        EXPECT_EQ(asked, c.replaceKey != nullptr);
        EXPECT_EQ(result, !c.path.empty());
        EXPECT_EQ(std::string(path.data()), c.path.empty() ? c.entry : c.path);
    }
}

TEST_F(DialogWindowTest, TheServerGoingAwayEndsADialogAsIfClosed) {
    // The dialog waits for the user while the server is killed under it. Its own connection
    // must not end the process; the box answers as if closed, the chooser chooses nothing.
    surviveServerLoss();
    // Starts a thread that kills the server once a window with this title is there. If none
    // appears within about five seconds it kills the server all the same, so the test is not left
    // waiting.
    const auto killOnceShown = [&](const char* title) {
        return std::thread([this, title] {
            test::XvfbServer& server = currentServer();
            if (Display* display = XOpenDisplay(server.name().c_str())) {
                for (int i = 0; i < 500 && findWindow(display, title) == 0; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // The helper drops its own connection first, so the loss of the server does not
                // reach it.
                XCloseDisplay(display);
            }
            server.kill();
        });
    };
    std::thread killer = killOnceShown("Velmora lost");
    EXPECT_EQ(services_.messageBox(owner(), "Use the left channel?", "Velmora lost", MessageButtons::YesNo,
                                   MessageIcon::Question),
              MessageAnswer::No);
    // Joined before killer is assigned again, because assigning to a std::thread that is still
    // joinable terminates the process.
    killer.join();

    ASSERT_TRUE(useNewServer());
    surviveServerLoss();
    killer = killOnceShown("Velmora sample");
    char path[64] = "/tmp/kick.wav";
    // No owner is passed, as the editor's window went away with the first server.
    EXPECT_FALSE(services_.openSampleDialog(nullptr, "Velmora sample", path, sizeof path, nullptr));
    EXPECT_STREQ(path, "/tmp/kick.wav");
    killer.join();
}

// A plain TEST, so no server is started. With DISPLAY unset the chooser must return false at once
// and leave the path as it was.
TEST(DialogWindow, WithoutADisplayNothingWaits) {
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    LinuxServices services;
    char path[64] = "/tmp/kick.wav";
    EXPECT_FALSE(services.openSampleDialog(nullptr, "Sample", path, sizeof path, nullptr));
    EXPECT_STREQ(path, "/tmp/kick.wav");
}

}  // namespace
}  // namespace velmora::linux_platform
