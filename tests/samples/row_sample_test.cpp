// The signal module's sample handling: the load button with its dialog and stereo question,
// the loop markers, the load point with stored paths, and what the audio thread then plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fake/fake_services.h"
#include "samples/loop_markers.h"
#include "samples/row_sample.h"
#include "samples/sample_loader.h"
#include "samples/sample_info.h"
#include "samples/sample_locals.h"
#include "samples/sample_path.h"
#include "samples/sample_preview.h"
#include "tests/samples/sample_file_builder.h"

namespace velmora {
namespace {

using namespace fixtures;
using namespace samplelocal;

int kWindow;  // stands for the editor's native window

class RowSampleTest : public ::testing::Test {
protected:
    // The handlers get their whole surroundings through the context, so it points at the fixture's
    // own values, services and preview. A test can then change a value before a call and read the
    // result in the same array afterwards. The row number shows up again in the dialog's title.
    RowSampleTest() {
        context.values = values;
        context.row = 1;
        context.signalType = kSignalTypeSample;
        context.services = &services;
        context.ownerWindow = &kWindow;
        context.installationFolder = "/opt/velmora";
        context.preview = &preview;
    }

    // 16-bit files whose left samples are 1000 + i and right samples -1000 - i.
    std::string stereoFile(const std::string& name, uint32_t frames) {
        // Samples are interleaved, left before right: frame 0 is 1000, -1000 and frame 999 is
        // 1999, -1999. The sign of a played frame therefore tells which channel was kept, and its
        // size tells which frame it is.
        std::vector<int32_t> samples;
        for (uint32_t i = 0; i < frames; ++i) {
            samples.push_back(1000 + int32_t(i));
            samples.push_back(-1000 - int32_t(i));
        }
        return folder.write(name, waveFile(2, 44100, 16, waveSamples(16, samples)));
    }
    std::string monoFile(const std::string& name, uint32_t frames, int32_t value = 7) {
        return folder.write(name, waveFile(1, 22050, 16, waveSamples(16, std::vector<int32_t>(frames, value))));
    }

    int32_t pressLoad(bool primary, bool secondary = false) {
        values[kLoad] = 1.0f;
        SampleEditButtons buttons{primary, secondary};
        return onSampleLoadButton(sample, context, buttons);
    }
    int32_t loadViaDialog(const std::string& path, MessageAnswer stereoAnswer = MessageAnswer::Yes) {
        services.queueSampleDialog({}, path.c_str());
        services.queueMessageAnswer(stereoAnswer);
        return pressLoad(true);
    }
    int32_t clickView(float x, bool primary, bool secondary) {
        values[kSigWin] = x;
        SampleEditButtons buttons{primary, secondary};
        const int32_t result = onSampleWindow(sample, context, buttons);
        lastButtons = buttons;
        return result;
    }
    int32_t loadPoint(const std::string& stored) {
        writeStoredPath(values, stored.c_str());
        return onSampleLoadPoint(sample, context);
    }
    // The load point of another row with values of its own (threads may call it at once).
    int32_t onSampleLoadPointOf(RowSample& row, const std::string& stored) {
        Relaxed<float> own[540] = {};
        SampleEditContext c = context;
        c.values = own;
        writeStoredPath(own, stored.c_str());
        return onSampleLoadPoint(row, c);
    }
    std::string storedPath() {
        char path[kSamplePathSize];
        readStoredPath(values, path);
        return path;
    }
    // What the audio thread plays now.
    PlayableSample playing() {
        const PlayableSample s = *sample.playback.beginBlock();
        sample.playback.endBlock();
        return s;
    }
    std::vector<int32_t> playedFrames() {
        const PlayableSample s = playing();
        std::vector<int32_t> frames;
        for (uint32_t i = 0; i < s.frameCount; ++i) frames.push_back(s.frame(i));
        return frames;
    }

    TempFolder folder;
    FakeServices services;
    SamplePreview preview;
    RowSample sample;
    // The stored path takes values 23 to 534, its ending 0 included, so 540 leaves a few values
    // behind it in which a write past the end would show.
    Relaxed<float> values[540] = {};
    SampleEditContext context;
    SampleEditButtons lastButtons;  // as the last clickView left them
};

TEST_F(RowSampleTest, StereoFileAnsweredNoKeepsTheRightChannel) {
    const std::string path = stereoFile("stereo.wav", 1000);
    // Answering No picks the right channel, which is stored as 1 in the channel value and in
    // keptChannel.
    ASSERT_EQ(loadViaDialog(path, MessageAnswer::No), kSampleRepaintView);

    const auto messages = services.shownMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Stereo sample! Use left channel? (NO = right)");
    EXPECT_EQ(messages[0].caption, "Velmora");
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages[0].owner, &kWindow);

    EXPECT_EQ(values[kChannel], 1.0f);
    EXPECT_TRUE(sample.loaded);
    EXPECT_EQ(sample.slot.frameCount, 1000u);
    EXPECT_EQ(sample.keptChannel, 1);
    const std::vector<int32_t> frames = playedFrames();
    ASSERT_EQ(frames.size(), 1000u);
    // Comparing every frame, from -1000 to -1999, would also show a left sample mixed in or a
    // shift by one frame.
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(frames[size_t(i)], -1000 - i) << i;
    char info[64];
    sampleInfoText(sample.slot, info, sizeof info, int(values[kChannel]));
    EXPECT_STREQ(info, "16-bit, 44100Hz, Right");
    EXPECT_EQ(storedPath(), path);
    EXPECT_EQ(std::string(sample.path), path);
    // Without a loop the end is still set, to the frame count, so that the whole sample plays.
    EXPECT_EQ(playing().loop.end, 1000.0);
    EXPECT_EQ(playing().loop.flag, 0);
}

TEST_F(RowSampleTest, OneChannelFileAsksNothing) {
    // Markers left over from an earlier sample. They would be valid ones, so a loop would appear
    // if choosing a new file did not reset them.
    values[kLoopStart] = 100;
    values[kLoopEnd] = 150;
    ASSERT_EQ(loadViaDialog(monoFile("mono.wav", 500)), kSampleRepaintView);
    EXPECT_TRUE(services.shownMessages().empty());
    // -1 records that there was no choice to make, which keeps a one-channel file apart from a
    // left (0) or right (1) choice.
    EXPECT_EQ(values[kChannel], -1.0f);
    EXPECT_EQ(values[kLoopStart], 0.0f);  // a new file starts without loop markers
    EXPECT_EQ(values[kLoopEnd], 0.0f);
    EXPECT_EQ(sample.loopFlag, 0);
    EXPECT_EQ(sample.loopEnd, 500.0);
    char info[64];
    sampleInfoText(sample.slot, info, sizeof info, int(values[kChannel]));
    EXPECT_STREQ(info, "16-bit, 22050Hz, Mono");
}

TEST_F(RowSampleTest, DialogGetsTitleOwnerAndPathAndPreviewsSelections) {
    const std::string a = monoFile("a.wav", 10);
    const std::string b = monoFile("b.wav", 10);
    {
        // The path is shared state guarded by the sample's mutex, so the tests that write it
        // directly hold the lock while doing so.
        std::lock_guard lock(sample.mutex);
        strcpy(sample.path, "xUNLOADx");
    }
    // The list holds the selections made while the dialog is open, and the null result is a
    // cancel. Selecting the same file twice is answered with true both times; only the empty
    // selection gives false.
    services.queueSampleDialog({a, a, "", b}, nullptr);
    values[kSigWin] = 123;
    EXPECT_EQ(pressLoad(true), kSampleNoChange);  // cancelled

    const auto dialogs = services.shownSampleDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Sample for velmora row 1 (new selection previews sample)");
    EXPECT_EQ(dialogs[0].owner, &kWindow);
    EXPECT_EQ(dialogs[0].initialPath, "");  // "xUNLOADx" is not offered as a file name
    EXPECT_EQ(dialogs[0].hookAnswers, (std::vector<bool>{true, true, false, true}));
    EXPECT_STREQ(sample.path, "xUNLOADx");  // a cancel changes nothing
    EXPECT_EQ(values[kSigWin], 123.0f);
    EXPECT_FALSE(preview.isOn());  // off once the dialog has closed
    EXPECT_FALSE(sample.loaded);

    // The next dialog starts from the current path.
    { std::lock_guard lock(sample.mutex); strcpy(sample.path, a.c_str()); }
    pressLoad(true);
    EXPECT_EQ(services.shownSampleDialogs()[1].initialPath, a);
}

// A chooser cannot hand back more than the 511 characters a path may have.
TEST_F(RowSampleTest, ChosenPathLongerThanAPathIsNotTaken) {
    // With 600 characters in the file name alone the path is too long whatever the temporary
    // folder is called. The choice ends like a cancel, without a message.
    services.queueSampleDialog({}, (folder.path() + "/" + std::string(600, 'x') + ".wav").c_str());
    EXPECT_EQ(pressLoad(true), kSampleNoChange);
    EXPECT_FALSE(sample.loaded);
    EXPECT_STREQ(sample.path, "");
    EXPECT_TRUE(services.shownMessages().empty());
}

TEST_F(RowSampleTest, ReleaseAndNoButtonDoNothing) {
    values[kLoad] = 0.0f;
    // Two conditions are tested apart: first a button with the load value at 0, then the load
    // value at 1 with no button. Neither may open the dialog.
    SampleEditButtons primary{true, false};
    EXPECT_EQ(onSampleLoadButton(sample, context, primary), kSampleNoChange);
    SampleEditButtons none;
    values[kLoad] = 1.0f;
    EXPECT_EQ(onSampleLoadButton(sample, context, none), kSampleNoChange);
    EXPECT_TRUE(services.shownSampleDialogs().empty());
}

TEST_F(RowSampleTest, FailedLoadShowsTheTextAndKeepsThePreviousSample) {
    ASSERT_EQ(loadViaDialog(monoFile("good.wav", 300, 5)), kSampleRepaintView);
    // The RIFF header and the data chunk are well formed and only the format chunk is absent, so
    // the load fails on exactly that and not on an earlier check.
    const std::string bad = folder.write("bad.wav", riffFile("WAVE", riffChunk("data", zeros(8))));
    services.queueSampleDialog({}, bad.c_str());
    EXPECT_EQ(pressLoad(true), kSampleNoChange);

    const auto messages = services.shownMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Couldn't find WAVE format chunk");
    EXPECT_EQ(messages[0].caption, "Velmora sample load error");
    EXPECT_EQ(messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages[0].owner, &kWindow);
    // The error text stays in the slot although the slot still holds the earlier sample, so a text
    // there does not mean that nothing is loaded.
    EXPECT_STREQ(sample.slot.errorText, "Couldn't find WAVE format chunk");
    EXPECT_TRUE(sample.loaded);
    EXPECT_EQ(playedFrames(), std::vector<int32_t>(300, 5));
}

// The dialog works on a copy: a cancel or a file that fails to load leaves the row's path
// and every value as they were, an unloaded row's marker path included.
TEST_F(RowSampleTest, ACancelledOrFailedChoiceLeavesTheRowAsItWas) {
    const std::string bad = folder.write("bad.wav", riffFile("WAVE", riffChunk("data", zeros(8))));
    struct Case {
        const char* what;
        bool unloadFirst;
        const char* chosen;  // null: cancel
    };
    const Case cases[] = {
        {"cancel", false, nullptr},
        {"damaged file", false, bad.c_str()},
        {"cancel with the row unloaded", true, nullptr},
        {"damaged file with the row unloaded", true, bad.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with a new load, since the case before may have left the row unloaded.
        // The markers are set after it because a load through the dialog clears them.
        ASSERT_EQ(loadViaDialog(monoFile("good.wav", 20000, 5)), kSampleRepaintView);
        values[kLoopStart] = 300.0f;
        values[kLoopEnd] = 400.0f;
        values[kSigWin] = 321.0f;
        if (c.unloadFirst) ASSERT_EQ(pressLoad(false, true), kSampleRepaintView);
        const std::string pathBefore = sample.path;
        float before[540];
        // The copy is taken after the optional unload, so for those cases it holds the marker path
        // "xUNLOADx" that the failed choice must leave in place.
        std::copy(std::begin(values), std::end(values), before);

        services.queueSampleDialog({}, c.chosen);
        EXPECT_EQ(pressLoad(true), kSampleNoChange);
        EXPECT_EQ(std::string(sample.path), pathBefore);
        // The load value is left out of the comparison because pressLoad writes it itself.
        for (int i = 0; i < 540; ++i)
            if (i != kLoad) EXPECT_EQ(values[i], before[i]) << "value " << i;
        EXPECT_EQ(sample.loaded, !c.unloadFirst);
    }
}

// Unloading a looped sample: nothing plays and no loop is left with a length of 0.
TEST_F(RowSampleTest, SecondaryButtonUnloads) {
    // 17600 frames over the view's 176 columns make 100 frames per column, which keeps the loop
    // points in these tests whole numbers.
    ASSERT_EQ(loadViaDialog(monoFile("m.wav", 17600)), kSampleRepaintView);
    clickView(100, true, false);
    clickView(150, false, true);
    ASSERT_EQ(playing().loop.flag, 1);

    // The secondary button unloads at once, without a dialog. The path becomes "xUNLOADx" in the
    // sample and in the stored values, so a program saved now loads as an unloaded row.
    EXPECT_EQ(pressLoad(false, true), kSampleRepaintView);
    EXPECT_FALSE(sample.loaded);
    EXPECT_EQ(sample.loopFlag, 0);
    EXPECT_EQ(sample.loopStart, 0.0);
    EXPECT_EQ(sample.loopEnd, 0.0);
    const PlayableSample s = playing();
    EXPECT_EQ(s.loop.flag, 0);
    EXPECT_EQ(s.loop.end, 0.0);
    EXPECT_STREQ(sample.path, "xUNLOADx");
    EXPECT_EQ(storedPath(), "xUNLOADx");
}

TEST_F(RowSampleTest, MarkersSetTheLoop) {
    ASSERT_EQ(loadViaDialog(monoFile("m.wav", 17600)), kSampleRepaintView);
    EXPECT_EQ(clickView(100, true, false), kSampleRepaintView);
    EXPECT_FALSE(lastButtons.primary);
    EXPECT_EQ(values[kLoopStart], 100.0f);
    EXPECT_EQ(clickView(150, false, true), kSampleRepaintView);
    EXPECT_EQ(values[kLoopEnd], 150.0f);
    EXPECT_EQ(sample.loopFlag, 1);
    // The view's first column is 76, so column 100 starts after 24 columns, at frame 2400. The end
    // marker's column belongs to the loop: 76 to 150 are 75 columns, which gives 7500.
    EXPECT_EQ(sample.loopStart, 2400.0);
    EXPECT_EQ(sample.loopEnd, 7500.0);
    const PlayableSample s = playing();
    EXPECT_EQ(s.loop.flag, 1);
    EXPECT_EQ(s.loop.start, 2400.0);
    EXPECT_EQ(s.loop.end, 7500.0);

    EXPECT_FALSE(lastButtons.secondary);  // the button used is cleared
    // Columns are whole numbers, so 150.7 becomes 150, where the marker already is. Nothing needs
    // repainting, but the button is still used up.
    EXPECT_EQ(clickView(150.7f, false, true), kSampleNoChange);  // the same column
    EXPECT_FALSE(lastButtons.secondary);
    EXPECT_EQ(clickView(150, false, false), kSampleNoChange);    // no button
    // 1000 is limited to column 251, the last of the 176. As the end column is included, the loop
    // reaches frame 17600, the end of the sample.
    EXPECT_EQ(clickView(1000, false, true), kSampleRepaintView);  // limited to the view's last column
    EXPECT_EQ(values[kLoopEnd], 251.0f);
    EXPECT_EQ(sample.loopEnd, 17600.0);
    EXPECT_EQ(clickView(-5, true, false), kSampleRepaintView);  // and to its first
    EXPECT_EQ(values[kLoopStart], 76.0f);
    EXPECT_EQ(sample.loopStart, 0.0);

    // Both buttons: the secondary one wins and only it is cleared.
    values[kSigWin] = 200;
    SampleEditButtons both{true, true};
    // The secondary button sets the end marker. The primary one stays set, so the caller can still
    // see it.
    EXPECT_EQ(onSampleWindow(sample, context, both), kSampleRepaintView);
    EXPECT_TRUE(both.primary);
    EXPECT_FALSE(both.secondary);
    EXPECT_EQ(values[kLoopEnd], 200.0f);

    // A start marker after the end marker: no loop, the whole sample plays.
    EXPECT_EQ(clickView(220, true, false), kSampleRepaintView);
    // The start is now at column 220 and the end at 200. Both markers stay stored, but the loop
    // falls back to the sample's full length.
    EXPECT_EQ(sample.loopFlag, 0);
    EXPECT_EQ(sample.loopEnd, 17600.0);
}

TEST_F(RowSampleTest, MarkersNeedTypeSampleAndALoadedSample) {
    EXPECT_EQ(clickView(100, true, false), kSampleNoChange);  // nothing loaded
    ASSERT_EQ(loadViaDialog(monoFile("m.wav", 100)), kSampleRepaintView);
    // A sample is loaded and the click lies inside the view, so the signal type is the only thing
    // left that can stop the marker.
    context.signalType = 2;
    SampleEditButtons buttons{true, false};
    values[kSigWin] = 100;
    EXPECT_EQ(onSampleWindow(sample, context, buttons), kSampleNoChange);
    EXPECT_EQ(values[kLoopStart], 0.0f);
}

// The two markers are not treated alike at the view's edges. A start left of column 76 counts as
// not set and gives no loop, while positions right of column 251 are pulled back to it.
TEST(LoopFromMarkers, Cases) {
    struct Case {
        uint32_t frames;
        double s, e;
        LoopPoints loop;
    };
    // With 1000 frames a column is about 5.68 frames wide, so column 100 starts near frame 136.36
    // and the fraction is kept. With 4294967295 frames, 24 times the count no longer fits in 32
    // bits, so the product has to be formed in floating point.
    const Case cases[] = {
        {17600, 100, 150, {1, 2400, 7500}},
        {17600, 150, 100, {0, 0, 17600}},           // reversed
        {17600, 0, 150, {0, 0, 17600}},             // start marker not set
        {17600, 75, 150, {0, 0, 17600}},            // left of the view
        {17600, 76, 251, {1, 0, 17600}},            // the whole view
        {17600, 100, 5000, {1, 2400, 17600}},       // end marker beyond the view
        {17600, 300, 400, {1, 17500, 17600}},       // both beyond: the last column
        {17600, 100.9, 150.9, {1, 2400, 7500}},     // truncated
        {17600, NAN, 150, {0, 0, 17600}},
        {17600, 100, INFINITY, {1, 2400, 17600}},
        {1000, 100, 150, {1, 24 * 1000.0 / 176, 75 * 1000.0 / 176}},  // not whole frames
        {4294967295u, 100, 251, {1, 24 * 4294967295.0 / 176, 4294967295.0}},
        {0, 100, 150, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << ": " << c.s << ".." << c.e);
        const LoopPoints loop = loopFromMarkers(c.frames, c.s, c.e);
        EXPECT_EQ(loop.flag, c.loop.flag);
        // The fractional cases may differ in the last bits depending on the order of multiplying
        // and dividing, which this comparison allows for.
        EXPECT_DOUBLE_EQ(loop.start, c.loop.start);
        EXPECT_DOUBLE_EQ(loop.end, c.loop.end);
    }
}

TEST_F(RowSampleTest, LoadPointLoadsTheStoredPathWithItsMarkersAndChannel) {
    const std::string path = stereoFile("s.wav", 17600);
    // Channel and markers are set before the call and must survive it. This is the difference from
    // a load through the dialog, which resets the markers and asks for the channel.
    values[kChannel] = 1;
    values[kLoopStart] = 100;
    values[kLoopEnd] = 150;
    EXPECT_EQ(loadPoint(path), kSampleRepaintView);
    EXPECT_TRUE(sample.loaded);
    EXPECT_FALSE(sample.notFound);
    EXPECT_TRUE(services.shownMessages().empty());  // no question: the program holds the choice
    const PlayableSample s = playing();
    EXPECT_EQ(s.frameCount, 17600u);
    EXPECT_EQ(s.frame(0), -1000);
    EXPECT_EQ(s.loop.flag, 1);
    EXPECT_EQ(s.loop.start, 2400.0);
    EXPECT_EQ(s.loop.end, 7500.0);
}

// A program stored with a one-channel file of the same name holds -1: the left channel.
TEST_F(RowSampleTest, LoadPointStoredChoiceOtherThanRightKeepsTheLeftChannel) {
    for (float choice : {-1.0f, 0.0f, 5.0f, NAN}) {
        SCOPED_TRACE(choice);
        // A new sample for every choice: one that already held this path with the left channel
        // would be kept without a load, and the choice would not be tested.
        RowSample fresh;
        values[kChannel] = choice;
        // The path is stored directly because loadPoint works on the fixture's sample, not on the
        // fresh one.
        writeStoredPath(values, stereoFile("s.wav", 10).c_str());
        ASSERT_EQ(onSampleLoadPoint(fresh, context), kSampleRepaintView);
        const PlayableSample s = *fresh.playback.beginBlock();
        fresh.playback.endBlock();
        EXPECT_EQ(s.frame(0), 1000);
        EXPECT_EQ(fresh.keptChannel, 0);
    }
}

TEST_F(RowSampleTest, LoadPointKeepsTheSamePathButTakesItsMarkers) {
    const std::string path = monoFile("m.wav", 17600, 3);
    ASSERT_EQ(loadPoint(path), kSampleRepaintView);
    const uint8_t* data = playing().data;
    // With the file gone, a second read could only fail, so the unchanged data pointer and the
    // clear notFound below show that the loaded sample was reused.
    ASSERT_EQ(remove(path.c_str()), 0);  // not read again

    values[kLoopStart] = 100;
    values[kLoopEnd] = 150;
    EXPECT_EQ(loadPoint(path), kSampleRepaintView);
    const PlayableSample s = playing();
    EXPECT_EQ(s.data, data);
    EXPECT_EQ(s.loop.flag, 1);
    // Only the loop changes on a kept sample: the new markers are worked out against the frames
    // already in memory.
    EXPECT_EQ(s.loop.start, 2400.0);
    EXPECT_FALSE(sample.notFound);
}

// Two programs sharing one stereo file, each with its own channel.
TEST_F(RowSampleTest, LoadPointReloadsTheSamePathForTheOtherChannel) {
    const std::string path = stereoFile("s.wav", 100);
    values[kChannel] = 0;
    ASSERT_EQ(loadPoint(path), kSampleRepaintView);
    EXPECT_EQ(playing().frame(0), 1000);
    values[kChannel] = 1;
    // The path is the same but the wanted channel is not. Only one channel is held in memory, so
    // the file has to be read again.
    EXPECT_EQ(loadPoint(path), kSampleRepaintView);
    EXPECT_EQ(playing().frame(0), -1000);
    EXPECT_EQ(sample.keptChannel, 1);
    values[kChannel] = 1;
    const uint8_t* data = playing().data;
    EXPECT_EQ(loadPoint(path), kSampleRepaintView);
    EXPECT_EQ(playing().data, data);  // same channel: kept
}

TEST_F(RowSampleTest, LoadPointUnloadsForEmptyAndUnloadedPaths) {
    for (const char* stored : {"", "xUNLOADx"}) {
        SCOPED_TRACE(stored);
        // Both cases begin with a loaded sample, so that each one really has something to unload.
        ASSERT_EQ(loadPoint(monoFile("m.wav", 50)), kSampleRepaintView);
        ASSERT_TRUE(sample.loaded);
        EXPECT_EQ(loadPoint(stored), kSampleRepaintView);
        EXPECT_FALSE(sample.loaded);
        EXPECT_STREQ(sample.path, stored);
        EXPECT_EQ(playing().loop.end, 0.0);
        EXPECT_EQ(playing().loop.flag, 0);
        EXPECT_EQ(sample.loopEnd, 0.0);
    }
    // Nothing loaded and no path: nothing to unload, nothing stored.
    RowSample fresh;
    values[kPathFirst] = 42;
    writeStoredPath(values, "");
    // A mark behind the empty path's ending 0. Storing "xUNLOADx" here would put its 'U' in this
    // place.
    values[kPathFirst + 1] = 'q';
    EXPECT_EQ(onSampleLoadPoint(fresh, context), kSampleRepaintView);
    EXPECT_EQ(values[kPathFirst + 1], float('q'));
}

TEST_F(RowSampleTest, LoadPointMarksAMissingFileAndKeepsPlaying) {
    ASSERT_EQ(loadPoint(monoFile("m.wav", 40, 9)), kSampleRepaintView);
    const std::string missing = folder.path() + "/missing.wav";
    // The path already names the missing file while the earlier sample goes on playing, so path
    // and sound do not belong together as long as notFound is set. No message is shown for this,
    // unlike for a damaged file.
    EXPECT_EQ(loadPoint(missing), kSampleRepaintView);
    EXPECT_TRUE(sample.notFound);
    EXPECT_TRUE(sample.loaded);
    EXPECT_TRUE(services.shownMessages().empty());
    EXPECT_EQ(playedFrames(), std::vector<int32_t>(40, 9));
    EXPECT_EQ(std::string(sample.path), missing);
}

// Loads into one row that overlap: the one whose read the platform holds started first, so
// whatever the row is asked for meanwhile stands, and the held load publishes nothing.
TEST_F(RowSampleTest, OfOverlappingLoadPointsTheOneStartedLastStands) {
    const std::string before = monoFile("before.wav", 30, 1), slow = monoFile("slow.wav", 50, 2),
                      other = monoFile("other.wav", 70, 3);
    struct Case {
        const char* name;
        std::string later;                 // what the row is asked for during the held read
        std::vector<int32_t> played;       // what it plays at the end; empty: nothing loaded
    } cases[] = {
        {"another file", other, std::vector<int32_t>(70, 3)},
        {"the sample it plays", before, std::vector<int32_t>(30, 1)},
        {"no sample", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowSample row;
        ASSERT_EQ(onSampleLoadPointOf(row, before), kSampleRepaintView);
        services.holdNextSampleRead();
        std::thread first([&] { onSampleLoadPointOf(row, slow); });
        services.waitForHeldSampleRead();
        EXPECT_EQ(onSampleLoadPointOf(row, c.later), kSampleRepaintView);
        services.releaseSampleRead();
        first.join();
        const PlayableSample s = *row.playback.beginBlock();
        row.playback.endBlock();
        std::vector<int32_t> frames;
        for (uint32_t i = 0; i < s.frameCount; ++i) frames.push_back(s.frame(i));
        if (c.played.empty()) {
            EXPECT_FALSE(row.loaded);
            EXPECT_EQ(s.loop.end, 0.0);  // an unloaded row plays nothing
        } else {
            EXPECT_EQ(frames, c.played);
        }
        EXPECT_EQ(std::string(row.path), c.later);
        EXPECT_FALSE(row.loading);
    }
}

// The same file and channel asked for again while its load reads: the load under way brings
// it, no second read starts.
TEST_F(RowSampleTest, ALoadPointForTheLoadUnderWayWaitsForIt) {
    const std::string slow = monoFile("slow.wav", 50, 2);
    services.holdNextSampleRead();
    std::thread first([&] { onSampleLoadPointOf(sample, slow); });
    services.waitForHeldSampleRead();
    EXPECT_EQ(onSampleLoadPointOf(sample, slow), kSampleRepaintView);
    EXPECT_FALSE(sample.loaded) << "not read a second time";
    services.releaseSampleRead();
    first.join();
    EXPECT_EQ(playedFrames(), std::vector<int32_t>(50, 2));
}

// A stored path that names a FIFO, a device or a folder counts as not found, and neither the
// load point nor a load waits for a writer. A call still blocked after a few seconds is let
// go by opening the FIFO's writing end, and fails the test.
TEST_F(RowSampleTest, LoadPointRefusesWhatIsNotARegularFileWithoutBlocking) {
    ASSERT_EQ(loadPoint(monoFile("m.wav", 40, 9)), kSampleRepaintView);
    const std::string fifo = folder.path() + "/pipe.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    mkdir((folder.path() + "/folder.wav").c_str(), 0700);
    // Three ways of not being a regular file: opening a FIFO for reading normally waits for a
    // writer, /dev/zero can be opened but never ends, and a folder can exist under a sample's
    // name.
    for (const std::string& path : {fifo, std::string("/dev/zero"), folder.path() + "/folder.wav"}) {
        SCOPED_TRACE(path);
        // The call runs on its own thread so that the test can stop waiting for it after five
        // seconds.
        auto load = std::async(std::launch::async, [&] { return loadPoint(path); });
        const bool returned = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        // This has to come before the assertion. A failed assertion leaves the function, and the
        // destructor of a future from std::async waits for its thread, so a reader still blocked
        // on the FIFO would hang the whole test run.
        if (!returned) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(returned) << "the load point blocked";
        EXPECT_EQ(load.get(), kSampleRepaintView);
        EXPECT_TRUE(sample.notFound);
        EXPECT_EQ(playedFrames(), std::vector<int32_t>(40, 9));

        SampleSlot slot;
        // Calls the loader directly, without the load point before it, so the refusal must also
        // hold for the loader alone.
        auto direct = std::async(std::launch::async, [&] { return loadSample(slot, path.c_str()); });
        const bool done = direct.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!done) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        ASSERT_TRUE(done) << "the load blocked";
        EXPECT_FALSE(direct.get());
    }
    EXPECT_TRUE(services.shownMessages().empty());
}

TEST_F(RowSampleTest, LoadPointShowsLoadFailures) {
    // A FORM header whose size of 4 covers just the type: a valid container with no chunks in it.
    // The file exists, so this is a load failure with a message and not a missing file.
    const std::string bad = folder.write("bad.aif", text("FORM") + be32(4) + text("AIFF"));
    EXPECT_EQ(loadPoint(bad), kSampleRepaintView);
    const auto messages = services.shownMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Did not find common chunk!");
    EXPECT_EQ(messages[0].caption, "Velmora sample load error");
    EXPECT_FALSE(sample.loaded);
}

TEST_F(RowSampleTest, InstallFolderPlaceholderIsExpandedAndStoredBack) {
    mkdir((folder.path() + "/samples").c_str(), 0700);
    const std::string file = monoFile("samples/bell.wav", 20);
    context.installationFolder = folder.path().c_str();
    // The stored path uses backslashes and the file on disk is found with forward ones, so the
    // separators are converted together with the placeholder.
    EXPECT_EQ(loadPoint("xINSTDIRx\\samples\\bell.wav"), kSampleRepaintView);
    EXPECT_TRUE(sample.loaded);
    EXPECT_EQ(std::string(sample.path), file);
    EXPECT_EQ(storedPath(), file);
}

// An expansion too long for a path counts as not found, even where a file exists at the cut
// path: the program keeps its stored path.
TEST_F(RowSampleTest, InstallFolderTooLongForThePathIsNotFound) {
    ASSERT_EQ(loadPoint(monoFile("m.wav", 40, 9)), kSampleRepaintView);
    std::string deep = folder.path();
    // The folder ends up at least 480 characters long, which leaves at most 39 for the name. The
    // stored path is therefore short, and only its expansion is too long.
    while (deep.size() < 480) {
        deep += "/dddddddddddddddddddddddddddddd";
        mkdir(deep.c_str(), 0700);
    }
    const std::string name(520 - deep.size() - 1, 'b');  // the expansion is 520 characters
    const std::string stored = "xINSTDIRx/" + name;
    // A valid file with 20 frames of 3 is put at the first 511 characters of the expansion. If the
    // cut path were used, it would load and replace the 40 frames of 9.
    folder.write((deep + "/" + name).substr(0, 511), waveFile(1, 22050, 16, waveSamples(16, std::vector<int32_t>(20, 3))));
    context.installationFolder = deep.c_str();
    EXPECT_EQ(loadPoint(stored), kSampleRepaintView);
    EXPECT_TRUE(sample.notFound);
    EXPECT_EQ(playedFrames(), std::vector<int32_t>(40, 9));
    EXPECT_EQ(storedPath(), stored);
}

TEST(ExpandStoredPath, Cases) {
    struct Case {
        const char* stored;
        const char* folder;
        char separator;
        std::string expanded;
        bool fits = true;
    };
    const std::string longFolder(500, 'f');
    // The separators after the placeholder become the given one; a path without the complete
    // placeholder is copied untouched, backslashes included. A 500-character folder plus the 17
    // characters of "/samples/bell.wav" makes 517, which is cut to 511 and reported by returning
    // false.
    const Case cases[] = {
        {"xINSTDIRx\\samples\\bell.wav", "C:\\Inst", '\\', "C:\\Inst\\samples\\bell.wav"},
        {"xINSTDIRx\\samples\\bell.wav", "/opt/velmora", '/', "/opt/velmora/samples/bell.wav"},
        {"xINSTDIRx/samples/bell.wav", "/opt/velmora", '/', "/opt/velmora/samples/bell.wav"},
        {"xINSTDIRx\\bell.wav", "", '/', "/bell.wav"},
        {"C:\\other\\bell.wav", "/opt", '/', "C:\\other\\bell.wav"},  // only the placeholder's part
        {"xINSTDIR\\bell.wav", "/opt", '/', "xINSTDIR\\bell.wav"},
        {"xINSTDIRx\\samples\\bell.wav", longFolder.c_str(), '/', (longFolder + "/samples/bell.wav").substr(0, 511),
         false},
        {"xINSTDIRx/b.wav", longFolder.c_str(), '/', longFolder + "/b.wav"},  // 506 characters fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        char out[kSamplePathSize];
        EXPECT_EQ(expandStoredPath(c.stored, c.folder, c.separator, out), c.fits);
        EXPECT_EQ(std::string(out), c.expanded);
    }
}

TEST(StoredPath, FiveHundredElevenCharactersFillValues23To533) {
    Relaxed<float> values[540];
    // 99 stands in every value so that an untouched one can be told from one that was written as
    // 0.
    for (Relaxed<float>& v : values) v = 99.0f;
    std::string path(511, 'a');
    path[0] = '/';
    path[1] = char(0xC3);  // bytes above 127 are stored as negative values
    writeStoredPath(values, path.c_str());
    EXPECT_EQ(values[kPathFirst], float('/'));
    // The byte 0xC3 is 195, which read as a signed character is 195 - 256 = -61.
    EXPECT_EQ(values[kPathFirst + 1], -61.0f);
    EXPECT_EQ(values[533], float('a'));
    // 511 characters from value 23 on end at value 533. The ending 0 goes into 534, and 535 must
    // keep its 99.
    EXPECT_EQ(values[534], 0.0f);
    EXPECT_EQ(values[535], 99.0f);
    char back[kSamplePathSize];
    EXPECT_EQ(readStoredPath(values, back), 511u);
    EXPECT_EQ(std::string(back), path);

    // Reading stops at value 533 even when value 534 is not 0 (as a host may leave it).
    values[534] = float('z');
    EXPECT_EQ(readStoredPath(values, back), 511u);
    EXPECT_EQ(std::string(back), path);
    // Values beyond a byte, NaN and 0 end the path where their byte is 0.
    values[kPathFirst + 3] = NAN;
    // NaN is read as byte 0, so the path ends after the three characters before it.
    EXPECT_EQ(readStoredPath(values, back), 3u);
}

TEST_F(RowSampleTest, StorePathClearsNotFound) {
    // The lock is held from the change of the path until storePath has copied it to the values, so
    // no other holder of the mutex sees the two disagree.
    std::lock_guard lock(sample.mutex);
    sample.notFound = true;
    strcpy(sample.path, "/x/y.wav");
    storePath(sample, values);
    EXPECT_FALSE(sample.notFound);
    EXPECT_EQ(storedPath(), "/x/y.wav");
}

}  // namespace
}  // namespace velmora
