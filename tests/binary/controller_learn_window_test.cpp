// Learning a MIDI controller in the built Velmora.so's editor, in a host window of ours on a
// private Xvfb: a click with the secondary button on a knob shows its controller menu, "Learn
// MIDI controller" waits for the next controller message, the message then drives the knob,
// and the map is in the user's file for the next instance.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "editor/control_menu.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/popup_menu.h"
#include "host/plugin.h"
#include "tests/support/synth_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/binary/hosted_editor_test.h"
#include "tests/windows/learn_points.h"

// Last: Xlib defines macros (None, Bool) that clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using namespace vsthost;


const int kKnob = velmora::rowParamIndex(0, velmora::rowlocal::kFrequency);

class ControllerLearnWindowTest : public velmora::test::HostedEditorTest {
protected:
    void SetUp() override {
        // The plug-in reads the user's files as it loads.
        const char* old = getenv("XDG_CONFIG_HOME");
        if (old) oldConfig_ = old;
        hadConfig_ = old != nullptr;
        setenv("XDG_CONFIG_HOME", (folder_.path() + "/cfg").c_str(), 1);
        HostedEditorTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The knob's place, from an editor of our own opened without a window.
        ASSERT_TRUE(velmora::editorOf(local_)->openHeadless());
        knob_ = centre(velmora::editorOf(local_)->control(kKnob)->getViewSize());
    }
    void TearDown() override {
        if (hadConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        HostedEditorTest::TearDown();
    }

    void controller(int number, int value) {
        AudioBlock block(0, 2, 512);
        plugin_.sendMidi({MidiMessage::controlChange(5, number, value, 0)});
        plugin_.processReplacing(block, 512);
        idle();
    }

    velmora::test::TempFolder folder_;
    std::string oldConfig_;
    bool hadConfig_ = false;
    velmora::FakeServices fake_;
    velmora::SynthEffect local_{velmora::test::recordingHost, fake_, &velmora::SynthEditor::make};
    gui::CPoint knob_;
};

TEST_F(ControllerLearnWindowTest, ASecondaryClickOnAKnobLearnsTheNextController) {
    pointer({"click", "3"}, knob_);
    // The menu the plug-in shows, at the same place, for its entries' geometry.
    gui::CFrame frame({0, 0, 647, 429}, nullptr);
    gui::CPopupMenu* menu = gui::showMenu(frame, velmora::buildControlMenu(local_.settings(), kKnob), knob_);
    ASSERT_NE(menu, nullptr);
    const int learn = menu->menuAt(0).find("Learn MIDI controller");
    ASSERT_GE(learn, 0);
    pointer({"click", "1"}, centre(menu->entryRect(0, learn)));

    const float before = plugin_.parameter(kKnob);
    controller(90, 127);                                // learned, drives nothing yet
    EXPECT_EQ(plugin_.parameter(kKnob), before);
    controller(90, 0);
    EXPECT_EQ(plugin_.parameter(kKnob), 0.0f);
    controller(90, 127);
    EXPECT_EQ(plugin_.parameter(kKnob), 1.0f);
    plugin_.closeEditor();

    std::ifstream file(folder_.path() + "/cfg/velmora/controllers");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("\n90 " + std::to_string(kKnob) + " # "), std::string::npos) << text.str();
    // A new instance plays the learned map.
    Plugin again;
    ASSERT_TRUE(again.load(VELMORA_PLUGIN_PATH)) << again.error();
    again.start(44100.0, 512);
    AudioBlock block(0, 2, 512);
    again.sendMidi({MidiMessage::controlChange(0, 90, 0, 0)});
    again.processReplacing(block, 512);
    EXPECT_EQ(again.parameter(kKnob), 0.0f);
}

// The points the Wine check clicks are the knob's and its menu's learn entry.
TEST(LearnPoints, AreTheKnobAndItsLearnEntry) {
    velmora::FakeServices fake;
    velmora::SynthEffect local{velmora::test::recordingHost, fake, &velmora::SynthEditor::make};
    ASSERT_TRUE(velmora::editorOf(local)->openHeadless());
    const gui::CPoint knob = centre(velmora::editorOf(local)->control(kKnob)->getViewSize());
    gui::CFrame frame({0, 0, 647, 429}, nullptr);
    gui::CPopupMenu* menu = gui::showMenu(frame, velmora::buildControlMenu(local.settings(), kKnob), knob);
    ASSERT_NE(menu, nullptr);
    const int learn = menu->menuAt(0).find("Learn MIDI controller");
    ASSERT_GE(learn, 0);
    const gui::CPoint entry = centre(menu->entryRect(0, learn));
    const velmora::test::LearnPoints& p = velmora::test::kLearnPoints;
    EXPECT_EQ(p.param, kKnob);
    EXPECT_EQ(p.knobX, knob.x);
    EXPECT_EQ(p.knobY, knob.y);
    EXPECT_EQ(p.learnX, entry.x);
    EXPECT_EQ(p.learnY, entry.y);
}

}  // namespace
