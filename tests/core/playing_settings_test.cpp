// The instance's controller map, hold pedal and tuning: learning through the host's events,
// forgetting, the user's files across a restart, and a run's settings from a host of ours.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/params/catalogue/row_catalogue.h"
#include "core/plugin/playing_settings_request.h"
#include "tests/support/render_helpers.h"
#include "tests/support/settings_message.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;
using test::messageOf;

const int kCutoff = rowParamIndex(1, kAttack);  // row 2 attack: controller 64 in the factory map

// The fixture's synth and each instance from restart() share one services object, and its
// userFiles map holds the saved files, so a second instance sees just what the first one stored.
// Take a restart after the change under test, because the new instance reads the files while it is
// made.
class PlayingSettingsTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        synth->setProgram(10);
    }
    // A new instance on the same platform: what a restart of the host finds.
    std::unique_ptr<SynthEffect> restart() { return std::make_unique<SynthEffect>(recordingHost, services); }
    // Answers for all changes reported since the list was last cleared, whatever their values.
    // Clear automated before the render under test, or an earlier change counts too.
    bool drove(int index) {
        for (auto [i, v] : hostRecord().automated)
            if (i == index) return true;
        return false;
    }
};

TEST_F(PlayingSettingsTest, TheNextControllerMessageIsLearnedAndKeptForTheUser) {
    PlayingSettings& s = synth->settings();
    const int factory = s.controllers().controller[kCutoff];
    s.learn(kCutoff);
    EXPECT_NE(messageOf(s).find("Waiting for a MIDI controller"), std::string::npos);
    hostRecord().automated.clear();
    render(*synth, {controller(0, 99, 100), controller(10, 99, 20)}, 256);  // channel 1..16 alike
    EXPECT_FALSE(drove(kCutoff));  // the message only teaches
    // Learning has two steps: the render notes the controller, then applyLearned() puts it into
    // the map. It returns true once for each learned controller, so the second call finds nothing,
    // and learning() is back at -1, no parameter waiting.
    ASSERT_TRUE(s.applyLearned());
    EXPECT_FALSE(s.applyLearned());
    EXPECT_EQ(s.learning(), -1);
    EXPECT_EQ(s.controllers().controller[kCutoff], 99);
    EXPECT_NE(messageOf(s).find("MIDI controller 99 drives"), std::string::npos);
    render(*synth, {controller(0, 99, 127)}, 256);
    EXPECT_EQ(synth->getParameter(kCutoff), 1.0f);
    // Its factory controller drives it no more.
    if (factory > 0) {
        // A controller value of 0 would pull the parameter to 0, so 0.5 standing still shows the
        // old link is gone. The guard above skips this where the factory map has no controller,
        // which is stored as 0.
        synth->setParameter(kCutoff, 0.5f);
        render(*synth, {controller(0, factory, 0)}, 256);
        EXPECT_EQ(synth->getParameter(kCutoff), 0.5f);
    }
    // A restart finds the map in the user's file.
    ASSERT_TRUE(services.userFiles.count(kControllersFile));
    auto again = restart();
    EXPECT_EQ(again->settings().controllers(), s.controllers());
    EXPECT_TRUE(again->settings().hadUserControllers());
}

TEST_F(PlayingSettingsTest, LearningWorksOnAnyChannelAndForgettingFreesTheParameter) {
    PlayingSettings& s = synth->settings();
    s.learn(kCutoff);
    // Status 0xBF is a controller message (0xB0) with channel nibble 15. The bytes after it are
    // controller 40 and value 1.
    render(*synth, {MidiAt{0, 0xBF, 40, 1}}, 256);  // channel 16
    ASSERT_TRUE(s.applyLearned());
    EXPECT_EQ(s.controllers().controller[kCutoff], 40);
    s.forget(kCutoff);
    EXPECT_EQ(s.controllers().controller[kCutoff], 0);
    synth->setParameter(kCutoff, 0.25f);
    // Full value 127 would drive the parameter to 1.0 if controller 40 still reached it.
    render(*synth, {controller(0, 40, 127)}, 256);
    EXPECT_EQ(synth->getParameter(kCutoff), 0.25f);
    // The removal is saved as well. If it were not, the new instance would start with the
    // factory's controller 64 here.
    EXPECT_EQ(restart()->settings().controllers().controller[kCutoff], 0);
    // The factory map comes back whole, the pedal's choice kept.
    s.setHoldPedal(true);
    // The pedal is switched on before the reset so that there is a choice to keep. Both results
    // are read from a restarted instance, which proves the file and not just the live map.
    s.resetControllers();
    ControllerMap factory = restart()->settings().controllers();
    EXPECT_TRUE(factory.holdPedal);
    // Indices below kGlobalFirst are the keys, which this comparison leaves out.
    for (int index = kGlobalFirst; index < kNumParams; ++index) {
        ASSERT_EQ(factory.controller[index], synth->descriptor(index)->controller) << index;
    }
}

TEST_F(PlayingSettingsTest, ADamagedUserFileIsReportedAndTheFactoryMapPlays) {
    const ControllerMap factory = synth->settings().controllers();
    services.userFiles[kControllersFile] = "21 140\nnonsense\n";
    auto again = restart();
    EXPECT_EQ(again->settings().controllers(), factory);
    EXPECT_NE(messageOf(again->settings()).find("line 2"), std::string::npos);
    EXPECT_EQ(services.userFiles[kControllersFile], "21 140\nnonsense\n");  // left for the user to mend
}

// A Scala scale of nineteen equal steps: title, note count, then the pitches in cents. Step k is
// 1200 * k / 19, so the first is 63.157895 and the eighteenth 1136.842105; the last is the octave
// as a ratio.
const char kNineteen[] = "nineteen\n19\n63.157895\n126.315789\n189.473684\n252.631579\n315.789474\n"
                         "378.947368\n442.105263\n505.263158\n568.421053\n631.578947\n694.736842\n"
                         "757.894737\n821.052632\n884.210526\n947.368421\n1010.526316\n1073.684211\n"
                         "1136.842105\n2/1\n";

TEST_F(PlayingSettingsTest, TheTuningIsKeptForTheUserAndADamagedFileLeavesItAsItWas) {
    PlayingSettings& s = synth->settings();
    char error[256] = {};
    ASSERT_TRUE(s.loadScale(kNineteen, strlen(kNineteen), "19.scl", true, error, sizeof error)) << error;
    EXPECT_EQ(messageOf(s), "Tuning: nineteen (19 notes)");
    const std::string damaged = "bad\n2\n100.0\n";
    EXPECT_FALSE(s.loadScale(damaged.data(), damaged.size(), "bad.scl", true, error, sizeof error));
    EXPECT_STREQ(error, "bad.scl, line 4: the file ends before the last note");
    EXPECT_STREQ(s.scaleText(), kNineteen);
    // In order: map size 0 (keys follow the scale one by one), keys 0 to 127, middle key 60,
    // reference key 69, its 432 Hz, and the octave degree.
    const std::string kbm = "0\n0\n127\n60\n69\n432.0\n0\n";
    ASSERT_TRUE(s.loadKeyMapping(kbm.data(), kbm.size(), "a432.kbm", true, error, sizeof error)) << error;

    auto again = restart();
    EXPECT_STREQ(again->settings().scaleText(), kNineteen);
    EXPECT_STREQ(again->settings().keyMappingText(), kbm.c_str());
    again->setProgram(10);
    // Program 10 starts with its rows off, so row 1 needs a signal before the note can give a
    // pitch to measure.
    again->setParameter(rowParamIndex(0, kSignalType), 0.5f);
    render(*again, {noteOn(0, 69)}, 64);
    // The increment counts steps of a 4096-step cycle per sample, so times the rate over 4096 it
    // is in hertz: at 44100, 432 Hz is about 40.12 steps. Key 69 is the reference key, so the
    // nineteen-note scale does not shift it.
    const double hz = again->engine().voices().voices[0].rows[0].baseIncrement * again->timing().sampleRate / 4096;
    EXPECT_NEAR(hz, 432.0, 1e-9);

    again->settings().standardTuning();
    // The saved scale is removed, not replaced by an empty file.
    EXPECT_EQ(services.userFiles.count(kScaleFile), 0u);
    EXPECT_STREQ(restart()->settings().scaleText(), "");
}

TEST_F(PlayingSettingsTest, ARunsSettingsFromAHostOfOursAreNotKept) {
    PlayingSettingsRequest request;
    const std::string map = "hold-pedal on\n21 140\n";
    request.controllers = map.data();
    request.controllersLength = int64_t(map.size());
    request.scale = kNineteen;
    request.scaleLength = int64_t(strlen(kNineteen));
    EXPECT_EQ(dispatch(vst::effVendorSpecific, kPlayingSettingsCall, 0, &request), 1);
    EXPECT_TRUE(synth->settings().holdPedal());
    EXPECT_EQ(synth->settings().controllers().controller[140], 21);
    // The text replaces the whole map. It names parameter 140 alone, so this parameter loses its
    // factory controller.
    EXPECT_EQ(synth->settings().controllers().controller[kCutoff], 0);
    EXPECT_STREQ(synth->settings().scaleText(), kNineteen);
    EXPECT_TRUE(services.userFiles.empty());
    // All or nothing: a damaged mapping leaves everything as it was.
    PlayingSettingsRequest bad;
    const std::string kbm = "2\n0\n127\n60\n61\n440.0\n1\n0\nx\n";
    bad.keyMapping = kbm.data();
    bad.keyMappingLength = int64_t(kbm.size());
    EXPECT_EQ(dispatch(vst::effVendorSpecific, kPlayingSettingsCall, 0, &bad), 0);
    EXPECT_STREQ(bad.error, "keyboard mapping, line 5: the reference key plays no scale degree");
    EXPECT_TRUE(synth->settings().holdPedal());
    EXPECT_STREQ(synth->settings().scaleText(), kNineteen);
}

}  // namespace
}  // namespace velmora::test
