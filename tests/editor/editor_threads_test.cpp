// Changes from other threads reach the controls only at the GUI thread's next idle; the info
// display's hold times.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/params/catalogue/row_catalogue.h"
#include "editor/param_info_text.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/option_menu.h"
#include "editor/toolkit/param_display.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/synth_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

class EditorIdleTest : public SynthTest {
protected:
    SynthEditor& editor() { return *editorOf(*synth); }
    std::string displayText() {
        auto* display = dynamic_cast<gui::CParamDisplay*>(editor().control(kGlobalFirst));
        char text[gui::kDisplayTextSize] = {};
        if (display) display->text(text);
        return text;
    }
};

TEST_F(EditorIdleTest, AutomationFromAnotherThreadWaitsForIdle) {
    ASSERT_TRUE(editor().openHeadless());
    const int frequency = rowParamIndex(1, kFrequency);
    const int source = rowParamIndex(1, kModSourceFirst);
    const float before = editor().control(frequency)->getValue();
    std::thread audio([&] {
        synth->setParameter(frequency, 0.9f);
        synth->setParameter(source, 5.0f);
    });
    audio.join();
    // Stored and passed to the module at once...
    EXPECT_EQ(synth->getParameter(frequency), 0.9f);
    EXPECT_EQ(synth->modulation(1).slotSource[0], kSrcModWheel);
    // ...but the controls move on the GUI thread only.
    EXPECT_EQ(editor().control(frequency)->getValue(), before);
    auto* menu = static_cast<gui::COptionMenu*>(editor().control(source));
    EXPECT_NE(menu->getCurrent(), 5);
    editor().idle();
    EXPECT_EQ(editor().control(frequency)->getValue(), 0.9f);
    EXPECT_EQ(menu->getCurrent(), 5);
}

TEST_F(EditorIdleTest, ManyChangesWhileTheGuiIdles) {
    ASSERT_TRUE(editor().openHeadless());
    const int resonance = rowParamIndex(0, kResonance);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int i = 0; i <= 2000; ++i) synth->setParameter(resonance, float(i) / 2000.0f);
        done = true;
    });
    while (!done) editor().idle();
    audio.join();
    editor().idle();
    EXPECT_EQ(editor().control(resonance)->getValue(), 1.0f);
}

TEST_F(EditorIdleTest, OpeningTextHoldsThenThePointerChooses) {
    services.setMilliseconds(1000);
    ASSERT_TRUE(editor().openHeadless());
    EXPECT_EQ(displayText(), "velmora");
    const int pan = rowParamIndex(0, kPan);
    editor().frame()->setCurrentLocation({630, 70});  // over row 1's pan knob
    services.advanceMilliseconds(4000);
    editor().idle();
    EXPECT_EQ(displayText(), "velmora");
    services.advanceMilliseconds(600);
    editor().idle();
    EXPECT_EQ(synth->infoParam, pan);
    EXPECT_EQ(displayText(), " 1 : pan : centre");
    // Over the keyboard or a module window there is nothing to describe.
    editor().frame()->setCurrentLocation({100, 410});
    editor().idle();
    EXPECT_EQ(synth->infoParam, kNumParams);
    EXPECT_EQ(displayText(), "");
}

TEST_F(EditorIdleTest, ClockWrapDoesNotFreezeTheDisplay) {
    services.setMilliseconds(0xFFFFF000u);
    ASSERT_TRUE(editor().openHeadless());
    editor().frame()->setCurrentLocation({630, 70});
    services.advanceMilliseconds(2000);  // before the wrap, inside the hold
    editor().idle();
    EXPECT_EQ(displayText(), "velmora");
    services.advanceMilliseconds(3000);  // past the wrap and the hold
    editor().idle();
    EXPECT_EQ(synth->infoParam, rowParamIndex(0, kPan));
}

// A song restored on a host's worker thread names a damaged sample: that thread never waits
// for a message box; the editor's thread shows it at its next idle.
TEST_F(EditorIdleTest, LoadErrorsOffTheEditorThreadAreShownAtIdle) {
    TempFolder folder;
    auto restore = [&](const std::string& path) {
        for (size_t i = 0; i < path.size(); ++i)
            synth->setParameter(rowParamIndex(0, kPathFirst + int(i)), float(int8_t(path[i])));
        synth->setParameter(rowParamIndex(0, kPathFirst + int(path.size())), 0.0f);
        synth->setParameter(rowParamIndex(0, kLoadPoint), 1.0f);
    };
    ASSERT_TRUE(editor().openHeadless());
    std::thread worker(restore, folder.write("kick.wav", {'R', 'I', 'F', 'F', 1, 2, 3}));
    worker.join();
    EXPECT_TRUE(services.shownMessages().empty());
    editor().idle();
    ASSERT_EQ(services.shownMessages().size(), 1u);
    EXPECT_EQ(services.shownMessages()[0].caption, "Velmora sample load error");
    EXPECT_FALSE(services.shownMessages()[0].text.empty());
    editor().idle();
    EXPECT_EQ(services.shownMessages().size(), 1u) << "shown once";

    // With the editor closed no thread is known to be the user's: the box waits for the editor.
    editor().close();
    restore(folder.write("snare.wav", {'F', 'O', 'R', 'M', 9}));
    EXPECT_EQ(services.shownMessages().size(), 1u);
    ASSERT_TRUE(editor().openHeadless());
    editor().idle();
    EXPECT_EQ(services.shownMessages().size(), 2u);
}

// A host opens and closes the editor on its GUI thread again and again while its audio thread
// changes programs (which load samples, one of them damaged) and automates the signal rows,
// and another of its threads asks for parameter names. Only the GUI thread touches the
// window: a load error found on the audio thread is shown there.
TEST_F(EditorIdleTest, OpenCloseCyclesAgainstProgramChangesAndAutomation) {
    services.setWindowSystem(true);
    synth->setSampleRate(44100.0f);
    synth->setBlockSize(64);
    synth->resume();
    TempFolder folder;
    const std::string good =
        folder.write("good.wav", fixtures::waveFile(1, 44100, 16, fixtures::waveSamples(16, std::vector<int32_t>(4000, 500))));
    const std::string bad = folder.write("bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    auto storePath = [&](int row, const std::string& path) {
        for (size_t i = 0; i <= path.size(); ++i) {
            const float character = i < path.size() ? float(int8_t(path[i])) : 0.0f;
            synth->setParameter(rowParamIndex(row, kPathFirst + int(i)), character);
        }
    };
    // Program 1 plays the good sample in row 0, program 2 the damaged one in row 1.
    synth->setProgram(1);
    synth->setParameter(rowParamIndex(0, kSignalType), 1.0f);
    storePath(0, good);
    synth->setProgram(2);
    synth->setParameter(rowParamIndex(1, kSignalType), 1.0f);
    storePath(1, bad);
    synth->setProgram(0);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        float left[64], right[64];
        float* outputs[2] = {left, right};
        for (int block = 0; !done.load(); ++block) {
            synth->setProgram(block % 3);
            for (int row = 0; row < 3; ++row) {
                synth->setParameter(rowParamIndex(row, kSignalType), float((block + row) % 5) / 4);
                synth->setParameter(rowParamIndex(row, kWidth), float(block % 10) / 10);
                synth->setParameter(rowParamIndex(row, kSigWin), float(80 + block % 100));
                synth->setParameter(rowParamIndex(row, kLoadPoint), 1.0f);
            }
            synth->processReplacing(nullptr, outputs, 64);
        }
    });
    std::set<std::string> names;
    std::thread host([&] {
        while (!done.load()) {
            char name[vst::kMaxParamStrLen + 1] = {};
            synth->getParameterName(rowParamIndex(0, kWidth), name);
            names.insert(name);
        }
    });
    int parent = 0;
    for (int cycle = 0; cycle < 40; ++cycle) {
        ASSERT_TRUE(editor().open(&parent));
        editor().idle();
        editor().idle();
        editor().close();
    }
    done = true;
    audio.join();
    host.join();

    for (const std::string& name : names) EXPECT_TRUE(name == "sig width" || name == "bit width") << name;
    ASSERT_TRUE(editor().open(&parent));
    editor().idle();
    const auto shown = services.shownMessages();
    ASSERT_FALSE(shown.empty()) << "the damaged sample's error";
    for (const auto& m : shown) EXPECT_EQ(m.caption, "Velmora sample load error");
    editor().close();
}

}  // namespace
}  // namespace velmora::test
