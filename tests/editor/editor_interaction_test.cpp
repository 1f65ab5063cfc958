// Playing and editing with the mouse, headless: pointer events go into the frame as a window
// would deliver them, and idle runs as the host calls it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/modules/modulation_module.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/param_display.h"
#include "platform/fake/fake_child_window.h"
#include "tests/support/render_helpers.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/synth_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Drives the editor from pointer event to result: each test sends events into the frame, calls
// idle by hand where the test needs it, then compares the synth's parameters, the controls'
// values, the recorded host calls or the drawn pixels. Controls and parameters share one index, so
// the same number finds both. SetUp leaves a running synth but a closed editor. A test must open
// the editor before it uses frame(), centreOf() or the pointer helpers, since these follow
// pointers to the frame and its controls.
class EditorMouseTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        // Clears calls recorded before this test, so that midiOut.back() and the automation counts
        // cannot pick up an older event.
        hostRecord() = HostRecord{};
        synth->setSampleRate(44100.0f);
        synth->setBlockSize(256);
        synth->resume();
    }

    // Looked up from synth on each call, so it stays right in tests that replace synth with a new
    // instance.
    SynthEditor& editor() { return *editorOf(*synth); }
    gui::CFrame& frame() { return *editor().frame(); }
    // Uses whole-number division: a control at {3, 56, 30, 83} gives the point (16, 69). The
    // control must exist, so the editor has to be open.
    gui::CPoint centreOf(int index) {
        const gui::CRect& r = editor().control(index)->getViewSize();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void press(gui::CPoint where, int buttons = gui::kLButton) { frame().onMouseDown({where, buttons}); }
    void move(gui::CPoint where, int buttons = gui::kLButton) { frame().onMouseMoved({where, buttons}); }
    // A release reports 0 as the buttons still held, whichever button was pressed before.
    void release(gui::CPoint where) { frame().onMouseUp({where, 0}); }
    void click(int index) {
        press(centreOf(index));
        release(centreOf(index));
    }

    // Renders 256 samples, the block size given in SetUp, and measures the left channel only. The
    // tests of the mouse sources call it just to let the engine process a block and ignore the
    // peak.
    float peakOfOneBlock() {
        float left[256] = {}, right[256] = {};
        float* outputs[2] = {left, right};
        synth->processReplacing(nullptr, outputs, 256);
        float peak = 0;
        for (float s : left) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    // The comparison counts as 1 for a matching index and 0 for another, so the sum is the number
    // of automation calls for this parameter.
    int automatedCount(int index) {
        int n = 0;
        for (const auto& [i, v] : hostRecord().automated) n += i == index;
        return n;
    }
};

TEST_F(EditorMouseTest, AKeyClickPlaysTheNoteAndEchoesItToTheHost) {
    ASSERT_TRUE(editor().openHeadless());
    // Index 84 is the lower part of C0, note 24. Index 90 lies six white keys above it, on B,
    // which gives 24 + 11 = 35.
    const int key = 90;  // the lower part of a white key: note 35
    press(centreOf(key));
    ASSERT_FALSE(hostRecord().midiOut.empty());
    const vst::VstMidiEvent on = hostRecord().midiOut.back();
    // The MIDI bytes are stored as char, which may be signed, so 0x90 would compare as a negative
    // number without the cast. 0x90 is a note on for the first channel.
    EXPECT_EQ(uint8_t(on.midiData[0]), 0x90);
    EXPECT_EQ(on.midiData[1], 35);
    EXPECT_EQ(on.midiData[2], 127);
    float peak = 0;
    // Eight blocks are 2048 samples, about 46 ms at 44100 Hz, which gives the sound time to rise.
    // The highest peak of all eight counts.
    for (int i = 0; i < 8; ++i) peak = std::max(peak, peakOfOneBlock());
    EXPECT_GT(peak, 0.01f) << "the clicked key sounds";

    release(centreOf(key));
    const vst::VstMidiEvent off = hostRecord().midiOut.back();
    EXPECT_EQ(uint8_t(off.midiData[0]), 0x90);
    EXPECT_EQ(off.midiData[1], 35);
    // The release goes out as a note on with velocity 0, which MIDI treats as a note off. That is
    // why the status byte is still 0x90.
    EXPECT_EQ(off.midiData[2], 0);
}

TEST_F(EditorMouseTest, AKnobDragStoresTheSnappedValueAndSendsItsController) {
    const int type = rowParamIndex(0, kSignalType);
    synth->setParameter(type, 0.0f);
    ASSERT_TRUE(editor().openHeadless());
    // 120 pixels to the right from 0: 0.6, which is 2.4 of the 0 to 4 steps: step 2.
    const gui::CPoint at = centreOf(type);
    press(at);
    move({at.x + 120, at.y});
    release({at.x + 120, at.y});
    // Step 2 of 4 is stored as 2 / 4 = 0.5. Both the parameter and the control must hold this
    // snapped value and not the raw 0.6 of the drag.
    EXPECT_FLOAT_EQ(synth->getParameter(type), 0.5f);
    EXPECT_FLOAT_EQ(editor().control(type)->getValue(), 0.5f);

    // Row 1's frequency echoes controller 51 with the value the knob gave.
    const int frequency = rowParamIndex(0, kFrequency);
    synth->setParameter(frequency, 0.0f);
    const gui::CPoint f = centreOf(frequency);
    press(f);
    // Moving up raises the value as moving right does: 50 pixels at 1/200 each turn 0 into 0.25.
    move({f.x, f.y - 50});
    release({f.x, f.y - 50});
    EXPECT_FLOAT_EQ(synth->getParameter(frequency), 0.25f);
    ASSERT_FALSE(hostRecord().midiOut.empty());
    const vst::VstMidiEvent cc = hostRecord().midiOut.back();
    // 0xB0 is a control change on the first channel; the next two bytes are the controller's
    // number and its value.
    EXPECT_EQ(uint8_t(cc.midiData[0]), 0xB0);
    EXPECT_EQ(cc.midiData[1], 51);
    EXPECT_EQ(cc.midiData[2], 31);  // trunc(0.25 * 127)
}

TEST_F(EditorMouseTest, MixButtonsStayExclusive) {
    const int mix = rowParamIndex(1, kSigMix), ring = rowParamIndex(1, kRingMod), fm = rowParamIndex(1, kFreqMod);
    for (int i : {mix, ring, fm}) synth->setParameter(i, 0.0f);
    ASSERT_TRUE(editor().openHeadless());
    struct Step {
        int clicked;
        float mix, ring, fm;
    };
    // The steps build on each other: each click starts from the state the one before left, so
    // their order matters.
    const Step steps[] = {
        {mix, 1, 0, 0},
        {ring, 0, 1, 0},
        {fm, 0, 0, 1},
        {fm, 0, 0, 0},  // off again: all three off
        {ring, 0, 1, 0},
    };
    for (const Step& s : steps) {
        click(s.clicked);
        EXPECT_EQ(synth->getParameter(mix), s.mix) << "after clicking " << s.clicked;
        EXPECT_EQ(synth->getParameter(ring), s.ring) << "after clicking " << s.clicked;
        EXPECT_EQ(synth->getParameter(fm), s.fm) << "after clicking " << s.clicked;
        // A click also changes buttons that were not clicked, so all three controls are compared
        // with their parameters.
        for (int i : {mix, ring, fm}) EXPECT_EQ(editor().control(i)->getValue(), synth->getParameter(i));
    }
}

TEST_F(EditorMouseTest, AValueBoxDragRaisesByAFifthOfAPercentPerPixelAndTellsTheHostOnceAtTheEnd) {
    const int bend = kGlobalFirst + 3;  // "pitch bend range"
    synth->setParameter(bend, 0.125f);
    // The clock is set by hand so that the end of the hold time can be tested to the millisecond
    // further down.
    services.setMilliseconds(10000);
    ASSERT_TRUE(editor().openHeadless());
    const gui::CPoint at = centreOf(bend);
    press(at);
    editor().idle();
    move({at.x, at.y - 8});
    editor().idle();
    move({at.x + 3, at.y - 20});
    editor().idle();
    // The pointer ends 20 pixels above the press and the value has risen by 0.1, from 0.125 to
    // 0.225, which is 0.005 for each pixel upwards.
    EXPECT_NEAR(synth->getParameter(bend), 0.225f, 1e-6);
    EXPECT_EQ(automatedCount(bend), 0) << "nothing told while the drag goes on";
    EXPECT_EQ(synth->infoParam, bend);

    release({at.x + 3, at.y - 20});
    editor().idle();
    ASSERT_EQ(automatedCount(bend), 1);
    EXPECT_NEAR(hostRecord().automated.back().second, 0.225f, 1e-6);
    EXPECT_EQ(editor().dragIndex, 0);

    // The edited text holds 1.5 seconds with the pointer elsewhere, then the display follows it.
    frame().setCurrentLocation({5, 5});
    services.setMilliseconds(11499);
    // The release came at 10000, so at 11499 one millisecond of the 1500 is left and the edited
    // parameter is still shown.
    editor().idle();
    EXPECT_EQ(synth->infoParam, bend);
    services.setMilliseconds(11500);
    editor().idle();
    // kNumParams is one past the last parameter index, so here it means that no parameter is being
    // described.
    EXPECT_EQ(synth->infoParam, kNumParams);
}

TEST_F(EditorMouseTest, MouseSourcesFollowThePointerOnTheScreen) {
    services.setWindowSystem(true);
    services.setScreenSize(1920, 1080);
    synth = std::make_unique<SynthEffect>(recordingHost, services, &SynthEditor::make);  // reads the screen size when built
    // The new instance has not had the calls made in SetUp, so rate, block size and resume are
    // repeated before it renders.
    synth->setSampleRate(44100.0f);
    synth->setBlockSize(256);
    synth->resume();
    int parent = 0;
    ASSERT_TRUE(editor().open(&parent));
    FakeChildWindow* window = services.childWindow();
    ASSERT_NE(window, nullptr);
    // The window's origin plus the pointer inside it gives the place on the screen: (860 + 100) /
    // 1920 = 0.5 and (490 + 50) / 1080 = 0.5.
    window->setScreenOrigin(860, 490);
    window->setPointer(100, 50, 0);
    editor().idle();
    peakOfOneBlock();
    EXPECT_DOUBLE_EQ(synth->engine().source(kSrcMouseX), 0.5);
    EXPECT_DOUBLE_EQ(synth->engine().source(kSrcMouseY), 0.5);

    // Outside the window the pointer still counts.
    window->setPointer(-860, -490, 0);
    editor().idle();
    peakOfOneBlock();
    // The offsets cancel the window's origin: 860 - 860 and 490 - 490 put the pointer in the top
    // left corner of the screen, so both sources are 0.
    EXPECT_DOUBLE_EQ(synth->engine().source(kSrcMouseX), 0.0);
    EXPECT_DOUBLE_EQ(synth->engine().source(kSrcMouseY), 0.0);
    editor().close();
}

TEST_F(EditorMouseTest, ScreenOfUnknownSizeLeavesTheMouseSourcesAtZero) {
    services.setWindowSystem(true);
    // A size of 0 cannot serve as a divisor. The sources must be exactly 0, not infinite or NaN,
    // although the pointer is at (300, 200).
    services.setScreenSize(0, 0);
    synth = std::make_unique<SynthEffect>(recordingHost, services, &SynthEditor::make);
    synth->setSampleRate(44100.0f);
    synth->setBlockSize(256);
    synth->resume();
    int parent = 0;
    ASSERT_TRUE(editor().open(&parent));
    services.childWindow()->setPointer(300, 200, 0);
    editor().idle();
    peakOfOneBlock();
    EXPECT_EQ(synth->engine().source(kSrcMouseX), 0.0);
    EXPECT_EQ(synth->engine().source(kSrcMouseY), 0.0);
    editor().close();
}

TEST_F(EditorMouseTest, SwappedButtonsMakeTheRightOnePrimary) {
    for (bool swapped : {false, true}) {
        // The setting changes while the editor is closed, and the editor is opened anew for each
        // of the two cases.
        services.setMouseButtonsSwapped(swapped);
        ASSERT_TRUE(editor().openHeadless());
        EXPECT_EQ(editor().primaryButton, swapped ? SynthEditor::kVkRButton : SynthEditor::kVkLButton);
        EXPECT_EQ(editor().secondaryButton, swapped ? SynthEditor::kVkLButton : SynthEditor::kVkRButton);
        editor().close();
    }
}

TEST_F(EditorMouseTest, TheWheelMovesAControlByOneStepOfItsSnapping) {
    const int type = rowParamIndex(0, kSignalType);     // 0 to 4 in whole steps
    const int width = rowParamIndex(0, kWidth);         // no steps: a hundredth
    const int bend = kGlobalFirst + 3;                  // value box, 0 to 24
    const int mix = rowParamIndex(1, kSigMix);          // a switch: no wheel
    synth->setParameter(type, 0.5f);
    synth->setParameter(width, 0.5f);
    synth->setParameter(bend, 0.5f);
    synth->setParameter(mix, 0.0f);
    ASSERT_TRUE(editor().openHeadless());
    struct Case {
        int index;
        int notches;
        float expected;
    };
    const Case cases[] = {
        {type, 1, 0.75f}, {type, -3, 0.0f}, {width, 1, 0.51f}, {bend, 2, 0.5f + 2.0f / 24}, {mix, 1, 0.0f},
    };
    // The cases run in order on the same synth. The first lifts type from 0.5 to 0.75 by one step
    // of 1/4, and the second starts there and goes three steps down to 0. Two notches on the value
    // box add 2/24.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Emptied for each case, so the count below belongs to this one wheel event.
        hostRecord().automated.clear();
        frame().onMouseWheel({centreOf(c.index), 0}, c.notches);
        EXPECT_NEAR(synth->getParameter(c.index), c.expected, 1e-6);
        if (c.index == mix) {
            EXPECT_TRUE(hostRecord().automated.empty());
            continue;
        }
        EXPECT_EQ(automatedCount(c.index), 1) << "the host hears a wheel edit";
        EXPECT_EQ(synth->infoParam, c.index) << "the display shows the edited parameter";
    }
}

// A drag in the signal view of a row playing a sample places the loop markers: the primary
// button the start, the secondary the end (swapped with the system's buttons).
TEST_F(EditorMouseTest, SignalViewDragsPlaceTheLoopMarkers) {
    TempFolder folder;
    const std::string path =
        folder.write("loop.wav", fixtures::waveFile(1, 22050, 16, fixtures::waveSamples(16, std::vector<int32_t>(17600, 7))));
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "swapped buttons" : "plain buttons");
        services.setMouseButtonsSwapped(swapped);
        synth->setParameter(rowParamIndex(0, kSignalType), 1.0f);  // "sample"
        // The path travels as one parameter for each byte. The cast to int8_t makes bytes above
        // 127 negative: 0xC3 is passed as -61.
        for (size_t i = 0; i < path.size(); ++i)
            synth->setParameter(rowParamIndex(0, kPathFirst + int(i)), float(int8_t(path[i])));
        // A zero after the last byte ends the path, so characters of a longer path set earlier
        // cannot follow it.
        synth->setParameter(rowParamIndex(0, kPathFirst + int(path.size())), 0.0f);
        synth->setParameter(rowParamIndex(0, kLoadPoint), 1.0f);
        // Both markers go back to 0, so the second round cannot pass on positions the first one
        // left.
        synth->setParameter(rowParamIndex(0, kLoopStart), 0.0f);
        synth->setParameter(rowParamIndex(0, kLoopEnd), 0.0f);
        ASSERT_TRUE(editor().openHeadless());

        const int view = rowParamIndex(0, kSigWin);
        const gui::CRect r = editor().control(view)->getViewSize();
        // These are the physical buttons to press. With swapped buttons the right one is primary
        // and must place the loop start.
        const int startButton = swapped ? gui::kRButton : gui::kLButton;
        const int endButton = swapped ? gui::kLButton : gui::kRButton;
        press({r.left + 24, r.top + 30}, startButton);
        editor().idle();
        move({r.left + 30, r.top + 40}, startButton);
        editor().idle();
        release({r.left + 30, r.top + 40});
        editor().idle();
        press({r.left + 80, r.top + 30}, endButton);
        editor().idle();
        release({r.left + 80, r.top + 30});
        editor().idle();
        // The start follows the drag to its last point, 30 pixels into the view, and not the press
        // at 24. The stored number is the frame's x coordinate: a view that begins at 76 gives 106
        // for the start and 156 for the end.
        EXPECT_EQ(synth->getParameter(rowParamIndex(0, kLoopStart)), float(r.left + 30));
        EXPECT_EQ(synth->getParameter(rowParamIndex(0, kLoopEnd)), float(r.left + 80));
        EXPECT_EQ(synth->editButtons.primary, false) << "no later change sees a pressed button";
        EXPECT_EQ(synth->editButtons.secondary, false);
        EXPECT_TRUE(hostRecord().automated.empty()) << "module window drags stay silent";
        editor().close();
    }
}

// A marker learns the next note while the pointer rests on it: the info display, which already
// describes that marker, shows the learned note at once, whether the note comes on the editor's
// thread or on the host's audio thread (then at the next idle).
TEST_F(EditorMouseTest, TheInfoDisplayShowsTheLearnedNoteAtOnce) {
    const int marker = rowParamIndex(0, kNoteRangeLower);
    for (bool audioThread : {false, true}) {
        SCOPED_TRACE(audioThread ? "note from another thread" : "note on the editor's thread");
        ASSERT_TRUE(editor().openHeadless());
        auto& display = static_cast<gui::CParamDisplay&>(*editor().control(SynthEditor::kInfoDisplayIndex));
        const gui::CRect area = display.getViewSize();
        // Copies the display's area out of the frame, so pictures taken at different moments can
        // be compared.
        auto drawn = [&] {
            std::vector<gui::CColor> pixels;
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) pixels.push_back(frame().buffer().get(x, y));
            return pixels;
        };
        move(centreOf(marker), 0);
        click(marker);  // armed
        // Five seconds are well past the 1.5 second hold of an edited text, so the display now
        // describes the marker because the pointer rests there.
        services.advanceMilliseconds(5000);
        editor().idle();
        ASSERT_EQ(synth->infoParam, marker);
        const std::vector<gui::CColor> before = drawn();

        // The two rounds learn different notes, so the second cannot pass on the note the first
        // one stored.
        const int note = audioThread ? 72 : 60;
        if (audioThread)
            std::thread([&] { render(*synth, {noteOn(0, note)}, 256); }).join();
        else
            render(*synth, {noteOn(0, note)}, 256);
        // The note is already learned here in both cases; with the other thread only the display
        // still waits for the idle below. The join above means the render has finished before
        // anything is read.
        ASSERT_EQ(synth->signal(0).keyRangeLower, note);
        if (audioThread) editor().idle();
        char text[gui::kDisplayTextSize];
        display.text(text);
        EXPECT_STREQ(text, audioThread ? " 1 : note range lower : C4" : " 1 : note range lower : C3");
        const std::vector<gui::CColor> learned = drawn();
        EXPECT_TRUE(learned != before) << "the display was redrawn";
        // Drawing the display once more must leave the pixels as they are, which shows that the
        // earlier redraw already used the new text.
        frame().draw(&display);
        EXPECT_TRUE(drawn() == learned) << "what is drawn is the learned note's text";
        editor().close();
    }
}

}  // namespace
}  // namespace velmora::test
