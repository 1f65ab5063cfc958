// Velmora.so's editor in a host window of ours on a private Xvfb, driven through the VST calls a
// host makes: the child window's size, its pixels against the editor's own frame, a click that
// reaches a parameter, and close and open again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/plugin/editor_frame_request.h"
#include "host/plugin.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace vsthost;

class EditorWindowTest : public velmora::test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        host_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 700, 480, 0, 0, 0);
        XMapWindow(x_, host_);
        XSync(x_, False);

        ASSERT_TRUE(plugin_.load(VELMORA_PLUGIN_PATH)) << plugin_.error();
        plugin_.start(44100.0, 512);
    }

    void* hostHandle() const { return reinterpret_cast<void*>(uintptr_t(host_)); }

    std::vector<Window> children() {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        XSync(x_, False);
        if (XQueryTree(x_, host_, &root, &parent, &list, &count) != 0)
            result.assign(list, list + count);
        if (list != nullptr) XFree(list);
        return result;
    }

    // A few idle calls, as a host's timer makes them, with the server's replies in between.
    void idle(int times = 3) {
        for (int i = 0; i < times; ++i) {
            plugin_.editorIdle();
            XSync(x_, False);
        }
    }

    // The editor's frame as the plug-in drew it.
    std::vector<uint8_t> frame(int& width, int& height) {
        velmora::EditorFrameRequest request;
        plugin_.dispatch(effVendorSpecific, velmora::kEditorFrameCall, 0, &request);
        width = request.width;
        height = request.height;
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        request.rgb = rgb.data();
        request.capacity = int64_t(rgb.size());
        if (plugin_.dispatch(effVendorSpecific, velmora::kEditorFrameCall, 0, &request) != 1) rgb.clear();
        return rgb;
    }

    // The window's pixels as RGB, read from the server (Xvfb depth 24: 0xRRGGBB).
    std::vector<uint8_t> screenshot(Window window, int width, int height) {
        XImage* image = XGetImage(x_, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        std::vector<uint8_t> rgb;
        if (image == nullptr) return rgb;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                rgb.push_back(uint8_t(pixel >> 16));
                rgb.push_back(uint8_t(pixel >> 8));
                rgb.push_back(uint8_t(pixel));
            }
        XDestroyImage(image);
        return rgb;
    }

    // The window's top left part (all of it that fits on the test's 800 x 600 screen) shows the frame.
    void expectWindowShowsFrame(Window window, int expectedWidth = 647, int expectedHeight = 429) {
        int width = 0, height = 0;
        std::vector<uint8_t> drawn = frame(width, height);
        ASSERT_EQ(width, expectedWidth);
        ASSERT_EQ(height, expectedHeight);
        const int seenWidth = std::min(width, 780), seenHeight = std::min(height, 580);
        std::vector<uint8_t> part;
        for (int y = 0; y < seenHeight; ++y)
            part.insert(part.end(), drawn.begin() + size_t(y) * width * 3, drawn.begin() + (size_t(y) * width + seenWidth) * 3);
        drawn = part;
        const std::vector<uint8_t> shown = screenshot(window, seenWidth, seenHeight);
        ASSERT_EQ(shown.size(), drawn.size());
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != drawn[i];
        EXPECT_EQ(differing, 0u) << "bytes of the window that differ from the editor's frame";
    }

    int findParameter(const std::string& name, int occurrence) {
        for (int i = 0; i < plugin_.numParams(); ++i)
            if (plugin_.parameterName(i) == name && occurrence-- == 0) return i;
        return -1;
    }

    void click(Window window, int x, int y) {
        const std::string id = std::to_string(window);
        ASSERT_EQ(xdotool({"mousemove", "--window", id, std::to_string(x), std::to_string(y)}), 0);
        ASSERT_EQ(xdotool({"click", "1"}), 0);
    }

    Window host_ = 0;
    Plugin plugin_;
};

TEST_F(EditorWindowTest, OpensAChildOfTheHostWindowThatShowsTheFrame) {
    const auto rect = plugin_.editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 647);
    EXPECT_EQ(rect->bottom - rect->top, 429);

    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, windows[0], &attributes), 0);
    EXPECT_EQ(attributes.width, 647);
    EXPECT_EQ(attributes.height, 429);
    EXPECT_EQ(attributes.map_state, IsViewable);
    expectWindowShowsFrame(windows[0]);

    // A program change from the host repaints the controls it moves, on screen too.
    plugin_.setProgram(1);
    idle();
    expectWindowShowsFrame(windows[0]);

    // Close takes the window away; the host can open the editor again, and it looks the same.
    plugin_.closeEditor();
    EXPECT_TRUE(children().empty());
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> again = children();
    ASSERT_EQ(again.size(), 1u);
    expectWindowShowsFrame(again[0]);
    plugin_.closeEditor();
    EXPECT_TRUE(children().empty());
}

// The zoom chosen while the editor is open: the host is asked for the new size, the same child
// window takes it and shows the frame drawn at 200 %, and a click at twice a button's point
// reaches it.
TEST_F(EditorWindowTest, At200TheHostIsAskedToResizeAndTheChildIs1294By858) {
    // The choice is kept in a settings file of the test's own.
    char folder[] = "/tmp/velmora-zoom-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", folder, 1), 0);
    const int mix3 = findParameter("sig mix", 2);
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);

    XResizeWindow(x_, host_, 1400, 900);
    XSync(x_, False);
    ASSERT_EQ(plugin_.dispatch(effVendorSpecific, velmora::kEditorZoomCall, 200, nullptr), 1);
    idle();
    const vsthost::HostRequestCounts requests = plugin_.host().requests();
    EXPECT_EQ(requests.sizeWindow, 1);
    EXPECT_EQ(requests.lastSizeWidth, 1294);
    EXPECT_EQ(requests.lastSizeHeight, 858);
    const auto rect = plugin_.editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 1294);
    EXPECT_EQ(rect->bottom - rect->top, 858);
    ASSERT_EQ(children(), windows);  // the same window
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, windows[0], &attributes), 0);
    EXPECT_EQ(attributes.width, 1294);
    EXPECT_EQ(attributes.height, 858);
    expectWindowShowsFrame(windows[0], 1294, 858);

    // Row 3's mix button stands at x 270..287, y 240..247 of the editor's pixels: on the screen.
    click(windows[0], 2 * 278, 2 * 244);
    idle(5);
    EXPECT_EQ(plugin_.parameter(mix3), 1.0f);
    plugin_.closeEditor();

    // Kept for the next time.
    std::string kept;
    if (FILE* f = std::fopen((std::string(folder) + "/velmora/velmora.conf").c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, f)) kept = line;
        std::fclose(f);
    }
    EXPECT_EQ(kept, "EditorZoom=200\n");
    std::filesystem::remove_all(folder);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(EditorWindowTest, AClickOnAMixButtonReachesItsParameter) {
    const int mix3 = findParameter("sig mix", 2);
    ASSERT_GE(mix3, 0);
    ASSERT_EQ(plugin_.parameter(mix3), 0.0f);
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);

    // Row 3's mix button stands at x 270..287, y 240..247.
    click(windows[0], 278, 244);
    idle(5);
    EXPECT_EQ(plugin_.parameter(mix3), 1.0f);
    expectWindowShowsFrame(windows[0]);
    plugin_.closeEditor();
}

TEST_F(EditorWindowTest, TheMousePlaysAKeyAndTurnsAKnob) {
    const int glide = findParameter("glide", 0);
    ASSERT_GE(glide, 0);
    plugin_.setParameter(glide, 0.0f);
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const std::string w = std::to_string(windows[0]);
    auto drive = [&](const std::vector<std::string>& arguments) { ASSERT_EQ(xdotool(arguments), 0); };

    // A white key's lower part, held: the plug-in sounds while the host only idles and processes.
    AudioBlock block(0, 2, 512);
    drive({"mousemove", "--window", w, "100", "410", "mousedown", "1"});
    idle();
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        plugin_.processReplacing(block, 512);
        peak = std::max(peak, peakOf(block.output(0)));
    }
    EXPECT_GT(peak, 0.01f) << "the clicked key sounds";
    drive({"mouseup", "1"});
    idle();

    // The glide knob dragged 40 pixels up: a fifth of its range.
    drive({"mousemove", "--window", w, "25", "381", "mousedown", "1", "mousemove", "--window", w, "25", "361",
             "mousemove", "--window", w, "25", "341", "mouseup", "1"});
    idle(5);
    EXPECT_NEAR(plugin_.parameter(glide), 0.2f, 1e-6);
    expectWindowShowsFrame(windows[0]);
    plugin_.closeEditor();
}

// A top-level window of the dialogs' class on the display, or 0.
Window findDialog(Display* display) {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &list, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XClassHint hint = {};
        if (XGetClassHint(display, list[i], &hint) == 0) continue;
        if (hint.res_name != nullptr && std::string(hint.res_name) == "velmora-dialog") found = list[i];
        if (hint.res_name != nullptr) XFree(hint.res_name);
        if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    if (list != nullptr) XFree(list);
    return found;
}

// A window's pixels as RGB, read from the server.
std::vector<uint8_t> pixelsOf(Display* display, Window window, int width, int height) {
    std::vector<uint8_t> rgb;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
    XDestroyImage(image);
    return rgb;
}

// Sets an environment variable for the scope, and back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_.has_value())
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The file chooser, opened by a click on a load button, on a server without a window manager:
// the GUI thread runs the chooser's loop, and the editor's window, uncovered meanwhile, still
// shows its picture; the first click into the chooser selects the row under it.
TEST_F(EditorWindowTest, TheFileChooserKeepsTheEditorBehindItDrawn) {
    velmora::test::TempFolder home;
    home.write("a.wav", {});
    const ScopedVariable homeVariable("HOME", home.path()), config("XDG_CONFIG_HOME", home / "config");
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const Window editor = windows[0];
    const std::vector<uint8_t> before = screenshot(editor, 647, 429);

    std::atomic<bool> done{false};
    std::vector<uint8_t> uncovered, listBefore, listAfter;
    std::thread user([&] {
        Display* display = XOpenDisplay(server_.name().c_str());
        if (display == nullptr) {
            done = true;
            return;
        }
        // Row 1's load button.
        xdotool({"mousemove", "--window", std::to_string(editor), "46", "93", "click", "1"});
        Window dialog = 0;
        XWindowAttributes attributes = {};
        for (int i = 0; i < 500; ++i) {
            if (dialog == 0) dialog = findDialog(display);
            if (dialog != 0 && XGetWindowAttributes(display, dialog, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (dialog != 0) {
            const std::string id = std::to_string(dialog);
            // The list's first row ("..") at once.
            listBefore = pixelsOf(display, dialog, 500, 100);
            xdotool({"mousemove", "--window", id, "300", "56", "click", "1", "sleep", "0.3"});
            listAfter = pixelsOf(display, dialog, 500, 100);
            // Moved off the editor (it stays on the screen's right, partly out of it).
            xdotool({"windowmove", "--sync", id, "700", "0", "sleep", "0.3"});
            uncovered = pixelsOf(display, editor, 647, 429);
            xdotool({"key", "--window", id, "Escape"});
            for (int i = 0; i < 300 && findDialog(display) != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (const Window left = findDialog(display)) {
                ADD_FAILURE() << "the chooser did not end";
                XDestroyWindow(display, left);
                XSync(display, False);
            }
        }
        XCloseDisplay(display);
        done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i) {
        plugin_.editorIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    user.join();
    ASSERT_EQ(uncovered.size(), before.size()) << "the chooser was shown";
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != uncovered[i];
    EXPECT_EQ(differing, 0u) << "bytes of the uncovered editor that differ from its picture";
    EXPECT_TRUE(listAfter != listBefore) << "the first click selects a row";
    plugin_.closeEditor();
}

TEST_F(EditorWindowTest, ABadHostWindowGetsNoEditorAndTheHostLives) {
    EXPECT_FALSE(plugin_.openEditor(reinterpret_cast<void*>(uintptr_t(0x7fffff))));
    EXPECT_FALSE(plugin_.openEditor(nullptr));
    EXPECT_TRUE(plugin_.openEditor(hostHandle()));
    plugin_.closeEditor();
}

TEST_F(EditorWindowTest, OpensBeforeProcessingStartsAndStaysAcrossIt) {
    plugin_.stop();
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    plugin_.start(48000.0, 256);
    AudioBlock block(0, 2, 256);
    plugin_.sendMidi({MidiMessage::noteOn(0, 60, 100, 0)});
    for (int i = 0; i < 8; ++i) {
        plugin_.processReplacing(block, 256);
        plugin_.editorIdle();
    }
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    idle();
    expectWindowShowsFrame(windows[0]);
    plugin_.closeEditor();

    // A host that unloads the plug-in with the editor still open leaves no window behind.
    {
        Plugin other;
        ASSERT_TRUE(other.load(VELMORA_PLUGIN_PATH)) << other.error();
        other.start(44100.0, 512);
        ASSERT_TRUE(other.openEditor(hostHandle()));
        other.editorIdle();
        EXPECT_EQ(children().size(), 1u);
    }
    EXPECT_TRUE(children().empty());
}

TEST_F(EditorWindowTest, TheServerGoingAwayWithTheEditorOpenLeavesTheHostPlaying) {
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    ASSERT_EQ(children().size(), 1u);
    killServer();

    // The host goes on idling and processing, with the editor still open in its eyes: no call
    // may end the process, and the note sounds.
    AudioBlock block(0, 2, 512);
    plugin_.sendMidi({MidiMessage::noteOn(0, 60, 100, 0)});
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        plugin_.editorIdle();
        plugin_.processReplacing(block, 512);
        peak = std::max(peak, peakOf(block.output(0)));
    }
    EXPECT_GT(peak, 0.01f) << "the instrument plays on";
    plugin_.setProgram(2);  // repaints, on no window
    plugin_.editorIdle();
    plugin_.closeEditor();
    plugin_.editorIdle();

    // A later open on a working server shows the editor there.
    ASSERT_TRUE(useNewServer());
    host_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 700, 480, 0, 0, 0);
    XMapWindow(x_, host_);
    XSync(x_, False);
    ASSERT_TRUE(plugin_.openEditor(hostHandle()));
    idle();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    expectWindowShowsFrame(windows[0]);
    plugin_.closeEditor();
    EXPECT_TRUE(children().empty());
}

}  // namespace
