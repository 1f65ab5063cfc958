// The editor's menu of the built Velmora.so in a host window of ours on a private Xvfb: a click
// on the panel's name shows the menu, Load preset… opens the file chooser, the chosen file's
// sound plays; a library sound chosen through its submenus plays too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/programs/factory_programs.h"
#include "core/params/programs/preset_file.h"
#include "core/params/programs/sound_library.h"
#include "editor/editor_menu.h"
#include "editor/logo_area.h"
#include "editor/menu_actions.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/popup_menu.h"
#include "host/plugin.h"
#include "tests/support/synth_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/binary/hosted_editor_test.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using namespace vsthost;

class EditorMenuWindowTest : public velmora::test::HostedEditorTest {
protected:
    void SetUp() override {
        HostedEditorTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The same menu as the plug-in builds, opened at the same place, for its geometry.
        menu_ = gui::showMenu(menuFrame_, velmora::buildEditorMenu(actions_), centre(velmora::LogoArea::kRect));
    }

    gui::CPopupMenu& menu() { return *menu_; }
    gui::CRect entry(int level, const char* title) {
        const int index = menu().menuAt(level).find(title);
        return index >= 0 ? menu().entryRect(level, index) : gui::CRect{};
    }

    // The RMS of a note played for a second.
    float noteLevel() {
        AudioBlock block(0, 2, 512);
        plugin_.sendMidi({MidiMessage::noteOn(0, 57, 100, 0)});
        double sum = 0;
        int n = 0;
        for (int i = 0; i < 86; ++i) {
            plugin_.processReplacing(block, 512);
            for (float s : block.output(0)) sum += double(s) * s, ++n;
        }
        plugin_.sendMidi({MidiMessage::noteOff(0, 57, 0, 0)});
        for (int i = 0; i < 200; ++i) plugin_.processReplacing(block, 512);
        return float(std::sqrt(sum / n));
    }

    velmora::FakeServices fake_;
    velmora::SynthEffect local_{velmora::test::recordingHost, fake_};
    velmora::MenuActions actions_{local_};
    gui::CFrame menuFrame_{{0, 0, 647, 429}, nullptr};
    gui::CPopupMenu* menu_ = nullptr;
};

TEST_F(EditorMenuWindowTest, LoadPresetThroughTheMenuAndTheChooserChangesTheSound) {
    // A factory program with row 1's filter nearly closed, as a preset file.
    velmora::ProgramRecord bank[velmora::kNumPrograms];
    for (velmora::ProgramRecord& r : bank) r.setNew();
    velmora::initFactoryPrograms(bank);
    velmora::ProgramRecord dark = bank[0];
    dark.valueOf(velmora::rowParamIndex(0, velmora::rowlocal::kFrequency)) = 0.05f;
    snprintf(dark.name, sizeof dark.name, "Dark");
    velmora::test::TempFolder folder;
    std::vector<unsigned char> bytes(velmora::kProgramFileSize);
    velmora::writeProgramFile(bytes.data(), dark);
    const std::string file = folder.write("dark.fxp", bytes);

    const float before = noteLevel();
    ASSERT_GT(before, 0.001f);
    pointer({"click", "1"}, centre(velmora::LogoArea::kRect));
    const gui::CRect load = entry(0, "Load preset…");
    ASSERT_FALSE(load.empty());

    // The chooser runs inside the editor's idle: the user types the file's path there.
    std::atomic<bool> done{false};
    std::thread user([&] {
        Display* display = XOpenDisplay(server_.name().c_str());
        Window chooser = 0;
        for (int i = 0; i < 500 && chooser == 0 && !done; ++i) {
            chooser = findWindow(display, "Load preset");
            if (chooser == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (chooser != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::string w = std::to_string(chooser);
            xdotool({"windowfocus", "--sync", w});
            xdotool({"type", "--delay", "10", file});
            xdotool({"key", "Return"});
        }
        XCloseDisplay(display);
    });
    pointer({"click", "1"}, centre(load));
    for (int i = 0; i < 100 && plugin_.programName() != "Dark"; ++i) idle(1);
    done = true;
    user.join();

    EXPECT_EQ(plugin_.programName(), "Dark");
    EXPECT_EQ(plugin_.parameter(velmora::rowParamIndex(0, velmora::rowlocal::kFrequency)), 0.05f);
    const float after = noteLevel();
    EXPECT_LT(after, before * 0.7f) << "the closed filter is heard";
    plugin_.closeEditor();
}

TEST_F(EditorMenuWindowTest, ALibrarySoundChosenThroughItsSubmenusPlays) {
    if (velmora::librarySoundCount() == 0) GTEST_SKIP() << "the library has no sounds in this build";
    pointer({"click", "1"}, centre(velmora::LogoArea::kRect));
    const gui::CPoint library = centre(entry(0, "Library"));
    menuFrame_.onMouseMoved({library, 0});
    pointer({}, library);
    const gui::CPoint category = centre(menu().entryRect(1, 0));
    menuFrame_.onMouseMoved({category, 0});
    pointer({}, category);
    ASSERT_EQ(menu().levels(), 3);
    pointer({"click", "1"}, centre(menu().entryRect(2, 0)));

    // The first sound of the first category, as loading it writes the record.
    int first = 0;
    while (std::string(velmora::librarySound(first).category) != velmora::libraryCategory(0)) ++first;
    velmora::ProgramRecord expected;
    velmora::loadLibrarySound(velmora::librarySound(first), expected);
    EXPECT_EQ(plugin_.programName(), velmora::librarySound(first).name);
    for (int i = velmora::kGlobalFirst; i < velmora::kNumParams; ++i)
        ASSERT_EQ(plugin_.parameter(i), expected.valueOf(i)) << "parameter " << i;
    EXPECT_GT(noteLevel(), 0.001f);
    plugin_.closeEditor();
}

}  // namespace
