// The controller menu of a control and the playing settings' entries of the logo menu,
// headless on the scripted platform: learning by a click and a controller message, forgetting,
// the controls whose secondary button is their own, the pedal's choice and the tuning files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "editor/logo_area.h"
#include "editor/param_info_text.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/popup_menu.h"
#include "tests/support/render_helpers.h"
#include "tests/editor/menu_test_fixture.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Operates the editor's popup menus with simulated clicks and checks what they change in the
// synth's settings. The helpers find entries by title and click the middle of their rectangles, so
// hit testing is covered too. Clicks, MIDI and display meet in a fixed order: a choice changes the
// settings, render delivers controller messages, and idle lets the editor show the outcome. The
// info display is therefore read after idle. Menu pointers are fetched again whenever a menu is
// reopened.
class ControllerMenuTest : public MenuTest {
protected:
    gui::CPopupMenu* rightClick(int index) {
        click(centre(editor().control(index)->getViewSize()), gui::kRButton);
        return menu();
    }
    // Chooses the entry of this title at the menu's level (a submenu opens on the way).
    void choose(gui::CPopupMenu* m, int level, const char* title) {
        // A fatal assertion leaves only this helper, not the test that called it. It also needs a
        // function returning void, so the helper reports nothing back.
        ASSERT_NE(m, nullptr);
        const int index = m->menuAt(level).find(title);
        ASSERT_GE(index, 0) << title;
        click(centre(m->entryRect(level, index)));
    }
    // Separators are left out, so a position in this list is not an entry index; choose looks the
    // index up by title instead.
    std::vector<std::string> titles(gui::CPopupMenu* m, int level = 0) {
        std::vector<std::string> out;
        for (int i = 0; i < m->menuAt(level).count(); ++i)
            if (!m->menuAt(level).entry(i).separator) out.push_back(m->menuAt(level).entry(i).title);
        return out;
    }
    std::string infoText() {
        char text[kInfoTextSize] = {};
        // The display control holds just a value. The text is made from it and the synth's present
        // state.
        paramInfoText(editor().control(SynthEditor::kInfoDisplayIndex)->getValue(), text, synth.get());
        return text;
    }
};

const int kCutoff = rowParamIndex(0, kFrequency);

TEST_F(ControllerMenuTest, ASecondaryClickLearnsTheNextControllerAndForgetsIt) {
    // 0 stands for no controller. The factory number is read and not written down here, so the
    // expected title follows the factory map.
    const int factory = synth->settings().controllers().controller[kCutoff];
    gui::CPopupMenu* m = rightClick(kCutoff);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(titles(m), (std::vector<std::string>{"Learn MIDI controller", "Forget MIDI controller",
                                                   factory ? "MIDI controller " + std::to_string(factory)
                                                           : std::string("No MIDI controller")}));
    const float before = synth->getParameter(kCutoff);
    choose(m, 0, "Learn MIDI controller");
    EXPECT_FALSE(frame().hasPopup());
    editor().idle();
    EXPECT_NE(infoText().find("Waiting for a MIDI controller"), std::string::npos) << infoText();
    // Status 0xB3 is a controller change on the fourth channel, here number 102 with value 127.
    // Learning must accept it although the other test messages don't spell out a channel.
    render(*synth, {MidiAt{0, 0xB3, 102, 127}}, 256);  // channel 4
    EXPECT_EQ(synth->getParameter(kCutoff), before);     // the learning message drives nothing
    editor().idle();
    EXPECT_NE(infoText().find("MIDI controller 102 drives"), std::string::npos) << infoText();
    // The same controller now drives the knob, and its lowest value 0 gives exactly 0.0.
    render(*synth, {controller(0, 102, 0)}, 256);
    EXPECT_EQ(synth->getParameter(kCutoff), 0.0f);
    // The learned map is saved at once, without waiting for the editor to close.
    EXPECT_TRUE(services.userFiles.count(kControllersFile));

    m = rightClick(kCutoff);
    EXPECT_EQ(titles(m).back(), "MIDI controller 102");
    choose(m, 0, "Forget MIDI controller");
    EXPECT_EQ(synth->settings().controllers().controller[kCutoff], 0);
    m = rightClick(kCutoff);
    EXPECT_EQ(titles(m).back(), "No MIDI controller");
    // With nothing assigned the entry stays in the menu but can't be chosen.
    EXPECT_FALSE(m->menuAt(0).entry(m->menuAt(0).find("Forget MIDI controller")).enabled);
}

TEST_F(ControllerMenuTest, ControlsWhoseSecondaryButtonIsTheirOwnOpenNoMenu) {
    // The load button unloads, a module window places the loop end, a value box drags, a key plays.
    for (int index : {rowParamIndex(0, kLoad), rowParamIndex(0, kSigWin), kGlobalFirst + 3, 60 - 24}) {
        SCOPED_TRACE(index);
        gui::CControl* c = editor().control(index);
        // A control that is not in the frame at the moment can't be clicked, so it is passed over.
        if (!c || !frame().contains(c)) continue;
        // Press and release are sent separately, so the check falls while the button is still
        // down. The release ends the drag or the played key before the next control's turn.
        frame().onMouseDown({centre(c->getViewSize()), gui::kRButton});
        EXPECT_FALSE(frame().hasPopup());
        frame().onMouseUp({centre(c->getViewSize()), 0});
        editor().idle();
    }
    // The primary button on a knob still turns it: no menu.
    click(centre(editor().control(kCutoff)->getViewSize()));
    EXPECT_FALSE(frame().hasPopup());
}

TEST_F(ControllerMenuTest, TheLogoMenuHoldsThePedalResetAndTuning) {
    gui::CPopupMenu* m = openLogoMenu();
    ASSERT_NE(m, nullptr);
    const std::vector<std::string> top = titles(m);
    for (const char* t : {"Reset controllers to the factory map", "Sustain pedal holds notes", "Tuning"})
        EXPECT_NE(std::find(top.begin(), top.end(), t), top.end()) << t;
    choose(m, 0, "Sustain pedal holds notes");
    EXPECT_TRUE(synth->settings().holdPedal());
    // The mark is set when the menu is built, so a new menu is needed to see it.
    m = openLogoMenu();
    EXPECT_TRUE(m->menuAt(0).entry(m->menuAt(0).find("Sustain pedal holds notes")).marked);
    click({0, 0});  // away: closed

    // Makes sure that the map has an entry to restore if the knob has a factory controller.
    synth->settings().forget(kCutoff);
    choose(openLogoMenu(), 0, "Reset controllers to the factory map");
    // The expected map starts as a copy of the present one and takes each descriptor's controller
    // from kGlobalFirst on. Entries for the keyboard keys are copied and so not checked.
    EXPECT_EQ(synth->settings().controllers(), [&] {
        ControllerMap factory = synth->settings().controllers();
        for (int i = kGlobalFirst; i < kNumParams; ++i) factory.controller[i] = int8_t(synth->descriptor(i)->controller);
        return factory;
    }());
    // The reset is for controllers alone; the pedal choice made above survives it.
    EXPECT_TRUE(synth->settings().holdPedal());

    // Tuning ▸ Load scale…: a damaged file says its line and changes nothing, a good one loads.
    const std::string bad = "bad\n2\n100.0\n";
    // A scale file gives a description, the number of notes and then the pitches. The starting
    // note is not listed, and the last pitch, 2/1, is the octave.
    const std::string good = "seven\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
    services.setFile("/scales/bad.scl", std::vector<unsigned char>(bad.begin(), bad.end()));
    services.setFile("/scales/just.scl", std::vector<unsigned char>(good.begin(), good.end()));
    auto loadScale = [&](const char* path) {
        // The answer is queued before the menu is opened, because choosing the entry asks for the
        // file straight away.
        services.queueSampleDialog({}, path);
        m = openLogoMenu();
        choose(m, 0, "Tuning");
        ASSERT_EQ(m->levels(), 2);
        choose(m, 1, "Load scale…");
        editor().idle();
    };
    loadScale("/scales/bad.scl");
    ASSERT_EQ(services.shownMessages().size(), 1u);
    EXPECT_NE(services.shownMessages()[0].text.find("bad.scl, line 4"), std::string::npos)
        << services.shownMessages()[0].text;
    EXPECT_STREQ(synth->settings().scaleText(), "");
    loadScale("/scales/just.scl");
    // Still the one message from the damaged file: a good load reports in the info display
    // instead.
    EXPECT_EQ(services.shownMessages().size(), 1u);
    EXPECT_STREQ(synth->settings().scaleText(), good.c_str());
    EXPECT_EQ(infoText(), " Tuning: seven (7 notes)");
    m = openLogoMenu();
    choose(m, 0, "Tuning");
    choose(m, 1, "Standard tuning");
    // Going back to standard tuning empties the scale text, the same state as before any load.
    EXPECT_STREQ(synth->settings().scaleText(), "");
}

}  // namespace
}  // namespace velmora::test
