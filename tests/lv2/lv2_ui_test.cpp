// Velmora.lv2's X11 UI in a host window of ours on a private Xvfb, as an LV2 host drives it:
// instance access to a running instance, the editor as a child of the host's window, the
// editor's changes written to the host's ports, and the host's port changes shown.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/programs/factory_programs.h"
#include "core/params/programs/preset_file.h"
#include "editor/editor_menu.h"
#include "editor/logo_area.h"
#include "editor/menu_actions.h"
#include "editor/toolkit/popup_menu.h"
#include "platform/fake/fake_services.h"
#include "tests/lv2/lilv_host.h"
#include "tests/support/synth_fixture.h"
#include "tests/support/xvfb_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace velmora::lv2test {
namespace {

// One float the UI sent through its write function. The fixture appends these in call order, so a
// test can count them and also find the last value sent to a port.
struct PortWrite {
    uint32_t port;
    float value;
};

class Lv2UiTest : public velmora::test::XvfbTest {
protected:
    void SetUp() override {
        XvfbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // checked here before x_ is used.
        if (IsSkipped() || HasFailure()) return;
        parent_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 700, 480, 0, 0, 0);
        XMapWindow(x_, parent_);
        // Xlib queues requests. The sync makes the window exist on the server before its ID is
        // handed to anyone else.
        XSync(x_, False);
        ASSERT_NE(host_.plugin(), nullptr);
        instance_ = std::make_unique<Instance>(host_);
        ASSERT_TRUE(instance_->ok());
        // Port values reach the plug-in when a block runs, so one block is rendered before any UI
        // opens on the instance.
        instance_->render(Instance::kBlock, {});

        // The UI binary the bundle names.
        const LilvUIs* uis = lilv_plugin_get_uis(host_.plugin());
        ASSERT_EQ(lilv_uis_size(uis), 1u);
        const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
        // lilv allocates the parsed path, hence the lilv_free once dlopen has used it.
        char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
        library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        lilv_free(path);
        ASSERT_NE(library_, nullptr) << dlerror();
        auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library_, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor_ = entry(0);
        ASSERT_NE(descriptor_, nullptr);
        EXPECT_STREQ(descriptor_->URI, lilv_node_as_uri(lilv_ui_get_uri(ui)));
        // A host enumerates descriptors by index until it gets null, so a null at 1 means the
        // library offers exactly one UI.
        EXPECT_EQ(entry(1), nullptr);
    }

    // The order matters: cleanup is code inside the library and the UI holds the instance's
    // handle, so the UI goes first, then the instance, then the library, and the display last.
    // Each step accepts a SetUp that stopped early.
    void TearDown() override {
        closeUi();
        instance_.reset();
        if (library_) dlclose(library_);
        XvfbTest::TearDown();
    }

    // scaleFactor > 0: the host gives ui:scaleFactor among its options.
    void openUi(float scaleFactor = 0.0f) {
        LV2UI_Resize resize{this, [](LV2UI_Feature_Handle h, int w, int hh) {
                                auto* self = static_cast<Lv2UiTest*>(h);
                                self->askedWidth_ = w;
                                self->askedHeight_ = hh;
                                return 0;
                            }};
        resize_ = resize;
        LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(uintptr_t(parent_))};
        LV2_Feature access{LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(instance_->lilv())};
        LV2_Feature resizeFeature{LV2_UI__resize, &resize_};
        LV2_Feature map{LV2_URID__map, host_.urids().mapFeature()};
        LV2_URID_Map* urids = host_.urids().mapFeature();
        scaleFactor_ = scaleFactor;
        const LV2_Options_Option options[] = {
            {LV2_OPTIONS_INSTANCE, 0, urids->map(urids->handle, LV2_UI__scaleFactor), sizeof(float),
             urids->map(urids->handle, LV2_ATOM__Float), &scaleFactor_},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
        LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
        const LV2_Feature* features[] = {&parent, &access, &resizeFeature, &map,
                                         scaleFactor > 0.0f ? &optionsFeature : nullptr, nullptr};
        auto write = [](LV2UI_Controller c, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer) {
            if (size != sizeof(float) || protocol != 0) return;
            float v;
            std::memcpy(&v, buffer, sizeof v);
            static_cast<Lv2UiTest*>(c)->writes_.push_back({port, v});
        };
        handle_ = descriptor_->instantiate(descriptor_, "urn:morvex:velmora", "", write, this, &widget_, features);
        ASSERT_NE(handle_, nullptr);
        idleInterface_ = static_cast<const LV2UI_Idle_Interface*>(descriptor_->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idleInterface_, nullptr);
        idle();
    }

    void closeUi() {
        // The null handle makes a second call harmless, as when a test closes the UI and TearDown
        // does so again.
        if (!handle_) return;
        descriptor_->cleanup(handle_);
        handle_ = nullptr;
    }

    // The host's loop: the UI's idle, the audio thread's blocks, the server's replies.
    void idle(int times = 3, const std::vector<Note>& midi = {}) {
        // The UI idles before the block is rendered, so what a block changes can be seen by the UI
        // one round later at the earliest. A test that waits for such a change needs at least two
        // rounds; the MIDI goes into the first one only.
        for (int i = 0; i < times; ++i) {
            if (handle_) EXPECT_EQ(idleInterface_->idle(handle_), 0);
            instance_->render(Instance::kBlock, i == 0 ? midi : std::vector<Note>{});
            XSync(x_, False);
        }
    }

    std::vector<Window> children() {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned int count = 0;
        std::vector<Window> result;
        XSync(x_, False);
        // XQueryTree returns 0 on failure, which leaves the result empty, the same as a window
        // without children.
        if (XQueryTree(x_, parent_, &root, &parent, &list, &count) != 0) result.assign(list, list + count);
        if (list) XFree(list);
        return result;
    }

    std::vector<unsigned long> screenshot(Window window) {
        XImage* image = XGetImage(x_, window, 0, 0, 647, 429, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        if (!image) return pixels;
        // Pixels are stored row by row, so x, y is found at y * 647 + x.
        for (int y = 0; y < 429; ++y)
            for (int x = 0; x < 647; ++x) pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    // The last value the UI wrote to the port, or NaN.
    float written(const std::string& symbol) const {
        const int port = instance_->portIndex(symbol);
        // NaN compares unequal to everything, so an expectation on a port that was never written
        // fails instead of matching a default.
        float v = NAN;
        for (const PortWrite& w : writes_)
            if (int(w.port) == port) v = w.value;
        return v;
    }

    Host host_{VELMORA_LV2_BUNDLE_DIR};
    std::unique_ptr<Instance> instance_;
    Window parent_ = 0;
    void* library_ = nullptr;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    const LV2UI_Idle_Interface* idleInterface_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    LV2UI_Widget widget_ = nullptr;
    LV2UI_Resize resize_{};
    int askedWidth_ = 0, askedHeight_ = 0;
    float scaleFactor_ = 0.0f;
    std::vector<PortWrite> writes_;
};

// A host that draws at twice the size gets the editor at 200 %, and is asked for that size.
TEST_F(Lv2UiTest, TheHostsScaleFactorSetsTheZoom) {
    openUi(2.0f);
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, windows[0], &attributes), 0);
    EXPECT_EQ(attributes.width, 1294);
    EXPECT_EQ(attributes.height, 858);
    EXPECT_EQ(askedWidth_, 1294);
    EXPECT_EQ(askedHeight_, 858);
    closeUi();
    openUi(1.5f);
    EXPECT_EQ(askedWidth_, 970);
    EXPECT_EQ(askedHeight_, 643);
}

TEST_F(Lv2UiTest, ShowsTheEditorAsAChildOfTheHostWindow) {
    openUi();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    // For an X11 UI the widget is the window's ID, again stored as a pointer value.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(widget_), uintptr_t(windows[0]));
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x_, windows[0], &attributes), 0);
    EXPECT_EQ(attributes.width, 647);
    EXPECT_EQ(attributes.height, 429);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(askedWidth_, 647);
    EXPECT_EQ(askedHeight_, 429);
    EXPECT_TRUE(writes_.empty()) << "opening wrote to ports";
    closeUi();
    EXPECT_TRUE(children().empty());
    openUi();  // and again, as hosts reopen
    EXPECT_EQ(children().size(), 1u);
}

TEST_F(Lv2UiTest, EditorChangesReachTheHostsPorts) {
    openUi();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const std::string w = std::to_string(windows[0]);
    // Row 3's mix button (x 270..287, y 240..247), then the glide knob dragged 40 pixels up.
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "278", "244", "click", "1"}), 0);
    idle(5);
    EXPECT_EQ(written("row3_signal_sig_mix"), 1.0f);
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "25", "381", "mousedown", "1", "mousemove", "--window", w, "25",
                       "361", "mousemove", "--window", w, "25", "341", "mouseup", "1"}),
              0);
    idle(5);
    EXPECT_NEAR(written("glide"), 20.0f, 1e-4) << "glide's port is in %";
    // Glide carries controller 5: the editor echoes it to the host, as the VST build does.
    ASSERT_FALSE(instance_->midiOut().empty());
    const std::vector<uint8_t>& echo = instance_->midiOut().back();
    ASSERT_EQ(echo.size(), 3u);
    EXPECT_EQ(echo[0], 0xB0);
    EXPECT_EQ(echo[1], 5);
    EXPECT_EQ(instance_->stateChanges(), 0) << "a port change is no news to the host";
    // Row 1's signal type knob dragged up: its port gets the entry's number.
    const float type = written("row1_signal_type");
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "16", "69", "mousedown", "1", "mousemove", "--window", w, "16",
                       "49", "mousemove", "--window", w, "16", "29", "mouseup", "1"}),
              0);
    idle(5);
    EXPECT_NE(written("row1_signal_type"), type);
    EXPECT_EQ(written("row1_signal_type"), std::floor(written("row1_signal_type")));
    instance_->control("row1_signal_type") = written("row1_signal_type");
    // The host takes the values on; the next blocks leave them as they are.
    instance_->control("row3_signal_sig_mix") = written("row3_signal_sig_mix");
    instance_->control("glide") = written("glide");
    const size_t before = writes_.size();
    idle(3);
    EXPECT_EQ(writes_.size(), before) << "the host's echo came back as another write";
}

// A MIDI controller moves its parameter on the audio thread; the UI tells the host's port.
TEST_F(Lv2UiTest, ControllerChangesReachTheHostsPorts) {
    openUi();
    idle(3, {{10, 7, 64, 0xB0}});  // controller 7 drives the volume
    EXPECT_NEAR(written("volume"), 100.0f * 64 / 127, 0.01f);
    EXPECT_EQ(writes_.size(), 1u);
    // Controller 24 drives the signal types: 100 / 127 plays "noise", entry 3, which is what
    // the menu's port gets, not 3.15.
    idle(3, {{10, 24, 100, 0xB0}});
    EXPECT_EQ(written("row1_signal_type"), 3.0f);
    EXPECT_TRUE(instance_->midiOut().empty()) << "the host's controllers went back to it";
}

TEST_F(Lv2UiTest, HostChangesShowInTheEditor) {
    openUi();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    // Row 3's mix button, x 270..287, y 240..247.
    auto button = [&] {
        const std::vector<unsigned long> all = screenshot(windows[0]);
        std::vector<unsigned long> part;
        // Cuts 18 by 8 pixels out of the screenshot; the first, at 270, 240, is index 240 * 647 +
        // 270 = 155550. A failed screenshot gives zeros, so two failures look alike and the "did
        // change" check below fails.
        for (int y = 240; y <= 247; ++y)
            for (int x = 270; x <= 287; ++x) part.push_back(all.empty() ? 0 : all[size_t(y * 647 + x)]);
        return part;
    };
    const std::vector<unsigned long> off = button();
    instance_->control("row3_signal_sig_mix") = 1.0f;
    idle(5);
    EXPECT_NE(button(), off) << "the mix button did not change on screen";
    instance_->control("row3_signal_sig_mix") = 0.0f;
    idle(5);
    // Going back to the first picture shows that the difference came from the port's value and not
    // from some other redraw.
    EXPECT_EQ(button(), off);
    EXPECT_TRUE(writes_.empty()) << "a host change was written back to the host";
}

// A key of the on-screen keyboard played with the mouse goes out of the MIDI output port, its
// press and its release, so that a host can record what is played in the editor.
TEST_F(Lv2UiTest, KeyboardNotesReachTheMidiOutput) {
    openUi();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const std::string w = std::to_string(windows[0]);
    // The lower part of C5's white key (note 60): x 288..297, y 402..423.
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "292", "412", "mousedown", "1"}), 0);
    idle(5);
    ASSERT_EQ(xdotool({"mouseup", "1"}), 0);
    idle(5);
    const std::vector<std::vector<uint8_t>> expected = {{0x90, 60, 127}, {0x90, 60, 0}};
    EXPECT_EQ(instance_->midiOut(), expected);
    EXPECT_EQ(instance_->stateChanges(), 0);
}

// A sample unloaded in the editor (a right click on the row's load button) changes what the
// host would save, which no port shows: the plug-in says the state changed. Restoring a song
// with a sample is the host's own doing and no news to it.
TEST_F(Lv2UiTest, ASampleChangedInTheEditorTellsTheHost) {
    char folder[] = "/tmp/velmora-lv2-ui.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/tone.wav";
    {
        // A tenth of a second of a 16-bit mono 440 Hz tone.
        std::vector<int16_t> tone(4800);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / 48000));
        const uint32_t data = uint32_t(tone.size() * 2);
        auto u32 = [](std::string& s, uint32_t v) { for (int b = 0; b < 4; ++b) s += char(v >> (8 * b)); };
        auto u16 = [](std::string& s, uint16_t v) { s += char(v); s += char(v >> 8); };
        std::string wav = "RIFF";
        u32(wav, 36 + data);
        wav += "WAVEfmt ";
        u32(wav, 16);
        u16(wav, 1);
        u16(wav, 1);
        u32(wav, 48000);
        u32(wav, 96000);
        u16(wav, 2);
        u16(wav, 16);
        wav += "data";
        u32(wav, data);
        wav.append(reinterpret_cast<const char*>(tone.data()), data);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(wav.data(), 1, wav.size(), f);
        std::fclose(f);
    }
    UridTable& u = host_.urids();
    StoredState state = instance_->save();
    state[u.map("urn:morvex:velmora#sample1")] = {u.map(LV2_ATOM__Path),
                                                  std::vector<char>(path.c_str(), path.c_str() + path.size() + 1)};
    ASSERT_EQ(instance_->restore(state), LV2_STATE_SUCCESS);
    auto sample1 = [&] {
        const StoredState now = instance_->save();
        auto it = now.find(u.map("urn:morvex:velmora#sample1"));
        return it == now.end() ? std::string() : std::string(it->second.bytes.data());
    };
    ASSERT_EQ(sample1(), path);
    openUi();
    idle(3);
    EXPECT_EQ(instance_->stateChanges(), 0) << "the host's restore came back as news";

    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const std::string w = std::to_string(windows[0]);
    // Row 1's load button: x 40..54, y 88..97.
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "47", "92", "click", "3"}), 0);
    idle(5);
    EXPECT_EQ(sample1(), "") << "the sample is still loaded";
    EXPECT_EQ(instance_->stateChanges(), 1);
    // Once more: nothing left to unload, nothing changed.
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "47", "92", "click", "3"}), 0);
    idle(5);
    EXPECT_EQ(instance_->stateChanges(), 1);
    std::remove(path.c_str());
    rmdir(folder);
}

// The menu's Load preset… in the UI: the loaded program's values reach the host's ports, and
// the sample path no port shows is news to its state.
TEST_F(Lv2UiTest, APresetLoadedThroughTheMenuReachesTheHostsPorts) {
    ProgramRecord bank[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    ProgramRecord dark = bank[0];
    dark.valueOf(rowParamIndex(0, rowlocal::kFrequency)) = 0.05f;
    dark.valueOf(rowParamIndex(1, rowlocal::kLoopStart)) = 100.0f;  // a value no port shows
    std::snprintf(dark.name, sizeof dark.name, "Dark");
    char folder[] = "/tmp/velmora-lv2-menu.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/dark.fxp";
    std::vector<unsigned char> bytes(kProgramFileSize);
    writeProgramFile(bytes.data(), dark);
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    // The plug-in's menu, built again here for its geometry.
    FakeServices fake;
    SynthEffect local(test::recordingHost, fake);
    MenuActions actions(local);
    gui::CFrame frame({0, 0, 647, 429}, nullptr);
    gui::CPopupMenu* menu = gui::showMenu(frame, buildEditorMenu(actions), {148, 329});
    const gui::CRect load = menu->entryRect(0, menu->menuAt(0).find("Load preset…"));

    openUi();
    const std::vector<Window> windows = children();
    ASSERT_EQ(windows.size(), 1u);
    const std::string w = std::to_string(windows[0]);
    ASSERT_EQ(xdotool({"mousemove", "--window", w, "148", "329", "click", "1"}), 0);
    idle(3);
    std::atomic<bool> done{false};
    std::thread user([&] {
        Display* display = XOpenDisplay(server_.name().c_str());
        Window chooser = 0;
        for (int i = 0; i < 500 && chooser == 0 && !done; ++i) {
            Window root = 0, parent = 0, *list = nullptr;
            unsigned int count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &list, &count);
            for (unsigned int k = 0; k < count && chooser == 0; ++k) {
                char* name = nullptr;
                if (XFetchName(display, list[k], &name) != 0 && name) {
                    if (std::string(name) == "Load preset") chooser = list[k];
                    XFree(name);
                }
            }
            if (list) XFree(list);
            if (chooser == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (chooser != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            xdotool({"windowfocus", "--sync", std::to_string(chooser)});
            xdotool({"type", "--delay", "10", file});
            xdotool({"key", "Return"});
        }
        XCloseDisplay(display);
    });
    ASSERT_EQ(xdotool({"mousemove", "--window", w, std::to_string((load.left + load.right) / 2),
                       std::to_string((load.top + load.bottom) / 2), "click", "1"}),
              0);
    for (int i = 0; i < 100 && std::isnan(written("row1_filter_frequency")); ++i) idle(1);
    done = true;
    user.join();
    idle(3);
    EXPECT_NEAR(written("row1_filter_frequency"), 5.0f, 1e-4) << "the port is in %";
    EXPECT_EQ(instance_->stateChanges(), 1);
    std::remove(file.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace velmora::lv2test
