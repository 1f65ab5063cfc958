// velmora's window on a private Xvfb: titled with the program's name, the editor's picture in
// it, the computer keyboard playing into ALSA's file device and showing its keys, a lost JACK
// server in the title, and the window manager's close message quitting with the state saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/params/catalogue/keyboard_catalogue.h"
#include "core/plugin/editor_frame_request.h"
#include "editor/synth_editor.h"
#include "tests/standalone/child_process.h"
#include "tests/standalone/jack_rig.h"
#include "tests/standalone/pcm_fifo.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb_test.h"
#include "tools/standalone/instrument_host.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace standalonetest;

class StandaloneWindowTest : public velmora::test::XvfbTest {
protected:
    // The top-level window named `title`, or 0.
    Window findWindow(const char* title) {
        XSync(x_, False);
        return XvfbTest::findWindow(x_, title);
    }

    // The window's title (WM_NAME); empty when it has none.
    std::string titleOf(Window window) {
        std::string title;
        char* name = nullptr;
        if (XFetchName(x_, window, &name) && name) {
            title = name;
            XFree(name);
        }
        return title;
    }

    std::vector<uint8_t> screenshot(Window window, int width, int height) {
        std::vector<uint8_t> rgb;
        XImage* image = XGetImage(x_, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return rgb;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
            }
        XDestroyImage(image);
        return rgb;
    }

    // The editor's frame of a new instrument, as the program opens with it.
    std::vector<uint8_t> editorFrame() {
        velmora::standalone::InstrumentHost host(true);
        host.start(48000, 1024);  // as ALSA's file device plays
        vst::AEffect& effect = host.aeffect();
        velmora::EditorFrameRequest request;
        std::vector<uint8_t> rgb(size_t(velmora::SynthEditor::kWidth) * velmora::SynthEditor::kHeight * 3);
        request.rgb = rgb.data();
        request.capacity = int64_t(rgb.size());
        if (effect.dispatcher(&effect, vst::effVendorSpecific, velmora::kEditorFrameCall, 0, &request, 0) != 1) rgb.clear();
        return rgb;
    }

    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Where the on-screen key of a parameter is drawn.
    Area keyArea(int index) {
        velmora::standalone::InstrumentHost host(false);
        const velmora::ParamDesc* d = host.effect().descriptor(index);
        return d ? Area{d->x, d->y, d->width, d->height} : Area{};
    }

    // True when shot differs from before inside the area and nowhere else (rows of width pixels).
    static bool changedOnlyIn(const std::vector<uint8_t>& shot, const std::vector<uint8_t>& before, int width,
                              Area area) {
        if (shot.size() != before.size()) return false;
        bool inside = false;
        for (size_t i = 0; i < shot.size(); ++i) {
            if (shot[i] == before[i]) continue;
            const int x = int(i / 3) % width, y = int(i / 3) / width;
            if (x < area.x || x >= area.x + area.width || y < area.y || y >= area.y + area.height) return false;
            inside = true;
        }
        return inside;
    }

    void sendDeleteWindow(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window, False, NoEventMask, &event);
        XSync(x_, False);
    }
};

TEST_F(StandaloneWindowTest, ShowsTheEditorPlaysKeysAndClosesOnDelete) {
    if (IsSkipped() || HasFailure()) return;
    velmora::test::TempFolder temp;
    PcmFifo pcm(temp / "out.raw", 48000 * 8);
    ChildProcess velmora;
    ASSERT_TRUE(velmora.start(VELMORA_PATH, {"--alsa", "--device", pcm.device()},
                              {"XDG_CONFIG_HOME=" + temp / "config", "DISPLAY=" + server_.name()}, temp / "run"));
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindow("Velmora")) != 0; })) << velmora.err();
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(x_, window, &hint));
    EXPECT_STREQ(hint.res_name, "velmora");
    EXPECT_STREQ(hint.res_class, "Velmora");
    XFree(hint.res_name);
    XFree(hint.res_class);

    const int w = velmora::SynthEditor::kWidth, h = velmora::SynthEditor::kHeight;
    // The pointer off the window, so the info line names no control.
    ASSERT_EQ(xdotool({"mousemove", "799", "599"}), 0);
    const std::vector<uint8_t> expected = editorFrame();
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(waitFor([&] { return screenshot(window, w, h) == expected; })) << "the window does not show the editor";

    // A held key plays a note (nothing sounded before it) and shows its on-screen key down as a
    // click does, the whole key and nothing else, and up again on release: A is middle C, a white
    // key. The pointer rests on the panel's corner, where the info line names no control.
    ASSERT_EQ(xdotool({"mousemove", "--window", std::to_string(window), "5", "5"}), 0);
    EXPECT_TRUE(waitFor([&] { return screenshot(window, w, h) == expected; }));
    EXPECT_EQ(pcm.loudBytes(), 0u);
    const Area lowerC = keyArea(velmora::lowerKeyParam(60)), upperC = keyArea(60 - velmora::kKeyboardLowestNote);
    const Area middleC{lowerC.x, upperC.y, lowerC.width, lowerC.y + lowerC.height - upperC.y};
    ASSERT_GT(middleC.width, 0);
    ASSERT_EQ(xdotool({"keydown", "a"}), 0);
    EXPECT_TRUE(waitFor([&] { return pcm.loudBytes() > 0; }));
    EXPECT_TRUE(waitFor([&] { return changedOnlyIn(screenshot(window, w, h), expected, w, middleC); }))
        << "the key of middle C is not shown down";
    ASSERT_EQ(xdotool({"keyup", "a"}), 0);
    EXPECT_TRUE(waitFor([&] { return screenshot(window, w, h) == expected; })) << "the key of middle C stays down";
    // W is the black key above it, a key of one part.
    const Area cSharp = keyArea(61 - velmora::kKeyboardLowestNote);
    ASSERT_EQ(xdotool({"keydown", "w"}), 0);
    EXPECT_TRUE(waitFor([&] { return changedOnlyIn(screenshot(window, w, h), expected, w, cSharp); }))
        << "the key of C sharp is not shown down";
    ASSERT_EQ(xdotool({"keyup", "w"}), 0);
    ASSERT_EQ(xdotool({"mousemove", "799", "599"}), 0);
    EXPECT_TRUE(waitFor([&] { return screenshot(window, w, h) == expected; })) << "the keyboard changed the editor";

    sendDeleteWindow(window);
    EXPECT_EQ(velmora.wait(), 0) << velmora.err();
    EXPECT_EQ(findWindow("Velmora"), 0u);
    EXPECT_EQ(readText(temp / "config/velmora/standalone.state").substr(0, 4), "VLMC");
}

// A JACK server that goes away is named in the window's title until the program has joined
// the next one, and the title is the program's name again.
TEST_F(StandaloneWindowTest, TitleTellsOfAServerThatWentAway) {
    if (IsSkipped() || HasFailure()) return;
    velmora::test::TempFolder temp;
    const std::string serverName = "velmora-test-" + std::to_string(getpid()) + "-window";
    JackServer jack;
    ASSERT_TRUE(jack.start(serverName, temp / "jackd")) << readText(temp / "jackd.err");
    ChildProcess velmora;
    ASSERT_TRUE(velmora.start(VELMORA_PATH, {"--jack"},
                              {"JACK_DEFAULT_SERVER=" + serverName, "XDG_CONFIG_HOME=" + temp / "config",
                               "DISPLAY=" + server_.name()},
                              temp / "run"));
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindow("Velmora")) != 0; })) << velmora.err();
    {
        JackPeer peer;
        ASSERT_TRUE(peer.open(serverName));
        ASSERT_TRUE(waitFor([&] { return peer.portsOf("Velmora").size() == 3; })) << velmora.err();
    }

    jack.stop();
    ASSERT_TRUE(waitFor([&] { return velmora.err().find("the JACK server went away") != std::string::npos; }))
        << velmora.out() << velmora.err();
    EXPECT_TRUE(waitFor([&] {
        const std::string title = titleOf(window);
        return title.rfind("Velmora - ", 0) == 0 && title.find("the JACK server went away") != std::string::npos;
    })) << titleOf(window);
    EXPECT_TRUE(velmora.running());

    ASSERT_TRUE(jack.start(serverName, temp / "jackd2")) << readText(temp / "jackd2.err");
    JackPeer peer;
    ASSERT_TRUE(peer.open(serverName));
    ASSERT_TRUE(waitFor([&] { return peer.portsOf("Velmora").size() == 3; }, std::chrono::seconds(15))) << velmora.err();
    EXPECT_TRUE(waitFor([&] { return titleOf(window) == "Velmora"; })) << titleOf(window);

    sendDeleteWindow(window);
    EXPECT_EQ(velmora.wait(), 0) << velmora.out() << velmora.err();
}

// The zoom the user kept: the window opens at the editor's size at 200 %.
TEST_F(StandaloneWindowTest, OpensAtTheKeptZoom) {
    if (IsSkipped() || HasFailure()) return;
    velmora::test::TempFolder temp;
    std::filesystem::create_directories(temp / "config/velmora");
    std::FILE* conf = std::fopen((temp / "config/velmora/velmora.conf").c_str(), "w");
    ASSERT_NE(conf, nullptr);
    std::fputs("EditorZoom=200\n", conf);
    std::fclose(conf);
    PcmFifo pcm(temp / "out.raw", 48000 * 8);
    ChildProcess velmora;
    ASSERT_TRUE(velmora.start(VELMORA_PATH, {"--alsa", "--device", pcm.device()},
                              {"XDG_CONFIG_HOME=" + temp / "config", "DISPLAY=" + server_.name()}, temp / "run"));
    Window window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = findWindow("Velmora")) != 0; })) << velmora.err();
    XWindowAttributes attributes{};
    ASSERT_TRUE(waitFor([&] { return XGetWindowAttributes(x_, window, &attributes) != 0 && attributes.width == 1294; }));
    EXPECT_EQ(attributes.width, 1294);
    EXPECT_EQ(attributes.height, 858);
    sendDeleteWindow(window);
    EXPECT_EQ(velmora.wait(), 0) << velmora.err();
}

}  // namespace
