// What the host answers when the plug-in calls back, and what it records.
#include "tests/host/fake_plugin_fixture.h"

#include <array>
#include <cstring>
#include <string>

using namespace vsthost;

TEST_F(FakePluginTest, AnswersTheHostQueries) {
    // Both values go in through the plug-in wrapper and must come back through the host callback,
    // which the fake calls when act() dispatches to it.
    plugin().setSampleRate(96000.0);
    plugin().setBlockSize(333);
    EXPECT_EQ(act(fake::kSampleRate), 96000);
    EXPECT_EQ(act(fake::kBlockSize), 333);
    // No process call is running, so neither the realtime nor the offline level applies.
    EXPECT_EQ(act(fake::kProcessLevel), kVstProcessLevelUser);

    for (int32_t action : {fake::kVendorString, fake::kProductString}) {
        std::array<char, kVstMaxVendorStrLen> text{};
        EXPECT_EQ(act(action, 0, text.data()), 1);
        EXPECT_STREQ(text.data(), "Velmora host");
    }
}

TEST_F(FakePluginTest, AnswersCanDoForTheEventAndTimeFeaturesOnly) {
    // Names must match whole and in exact case: "SendVstEvents" differs by one capital, and
    // "sendVstMidiEventFlagIsRealtime" merely begins with a supported name, so both get 0.
    const struct {
        const char* what;
        intptr_t answer;
    } cases[] = {
        {"sendVstEvents", 1},      {"sendVstMidiEvent", 1},    {"sendVstTimeInfo", 1},
        {"receiveVstEvents", 1},   {"receiveVstMidiEvent", 1}, {"sizeWindow", 0},
        {"offline", 0},            {"sendVstMidiEventFlagIsRealtime", 0},
        {"SendVstEvents", 0},      {"", 0},
    };
    for (const auto& c : cases) {
        // The query travels as a non-const void pointer, so the literal is copied into a writable
        // string first.
        std::string what = c.what;
        EXPECT_EQ(act(fake::kHostCanDo, 0, what.data()), c.answer) << c.what;
    }
}

TEST_F(FakePluginTest, GivesTheTimeInfoTheCallerSet) {
    VstTimeInfo info{};
    info.samplePos = 4410.0;
    info.sampleRate = 44100.0;
    info.tempo = 93.5;
    info.ppqPos = 0.1558;
    info.timeSigNumerator = 7;
    info.timeSigDenominator = 8;
    info.flags = kVstTempoValid | kVstTransportPlaying | kVstTimeSigValid;
    plugin().host().setTimeInfo(info);

    VstTimeInfo seen{};
    // The value argument reaches the host as the mask of wanted fields. Only tempo is asked for,
    // yet the comparison below expects the whole structure, position and time signature included.
    ASSERT_EQ(act(fake::kGetTime, kVstTempoValid, &seen), 1);
    EXPECT_EQ(std::memcmp(&seen, &info, sizeof info), 0);

    plugin().host().setTimeInfoEnabled(false);
    // With time info off the host answers 0, and the fake returns before copying, so seen keeps
    // its earlier content. Switching it on again needs no new setTimeInfo call.
    EXPECT_EQ(act(fake::kGetTime, kVstTempoValid, &seen), 0);
    plugin().host().setTimeInfoEnabled(true);
    EXPECT_EQ(act(fake::kGetTime, kVstTempoValid, &seen), 1);
}

TEST_F(FakePluginTest, AnswersTimeInfoDuringProcessingToo) {
    plugin().start(48000.0, 32);
    plugin().host().setTempo(140.0);
    AudioBlock block(2, 2, 32);
    ASSERT_TRUE(plugin().processReplacing(block, 32));
    EXPECT_DOUBLE_EQ(state().tempoInProcess, 140.0);

    plugin().host().setTimeInfoEnabled(false);
    ASSERT_TRUE(plugin().processReplacing(block, 32));
    // The fake stores -1.0 when the host gives it no time info, which can't be confused with the
    // 140 recorded by the previous block.
    EXPECT_DOUBLE_EQ(state().tempoInProcess, -1.0);
}

TEST(HostContextTest, AdvancingMovesSamplesBeatsAndBars) {
    HostContext host;
    host.setSampleRate(48000.0);
    host.setTempo(120.0);  // two beats a second
    host.setPlaying(true);
    // Starting playback raises the changed flag; the loop below expects it to be gone after the
    // first advance, while the playing flag stays.
    EXPECT_TRUE(host.timeInfo().flags & kVstTransportChanged);

    // Frames are increments, the other columns running totals. After the third step, 108000
    // samples at 48 kHz are 2.25 seconds, which at two beats a second is 4.5 beats; the bar start
    // stays at 4 because bars of four beats begin at 0, 4 and 8.
    const struct {
        int32_t frames;
        double samplePos;
        double ppqPos;
        double barStart;
    } steps[] = {
        {24000, 24000.0, 1.0, 0.0},    // half a second: one beat
        {72000, 96000.0, 4.0, 4.0},    // two seconds in: the second bar of 4/4 starts
        {12000, 108000.0, 4.5, 4.0},
    };
    for (const auto& step : steps) {
        host.advanceTime(step.frames);
        const VstTimeInfo info = host.timeInfo();
        EXPECT_DOUBLE_EQ(info.samplePos, step.samplePos);
        EXPECT_DOUBLE_EQ(info.ppqPos, step.ppqPos);
        EXPECT_DOUBLE_EQ(info.barStartPos, step.barStart);
        EXPECT_DOUBLE_EQ(info.sampleRate, 48000.0);
        EXPECT_TRUE(info.flags & kVstTransportPlaying);
        EXPECT_FALSE(info.flags & kVstTransportChanged);
        EXPECT_TRUE(info.flags & kVstTempoValid);
        EXPECT_TRUE(info.flags & kVstPpqPosValid);
    }
    // Moving the sample position must recompute the beat position as well, not just wait for the
    // next advance.
    host.setSamplePosition(0.0);
    EXPECT_DOUBLE_EQ(host.timeInfo().ppqPos, 0.0);
}

TEST_F(FakePluginTest, LogsAutomationAndEditGesturesInOrder) {
    // The second argument is the parameter index. Parameter 1 is automated before parameter 0, so
    // a log sorted by index would fail the checks below.
    act(fake::kBeginEdit, 1);
    act(fake::kAutomate, 1, nullptr, 0.75f);
    act(fake::kAutomate, 0, nullptr, 0.125f);
    act(fake::kEndEdit, 1);

    const auto automation = plugin().host().automation();
    ASSERT_EQ(automation.size(), 2u);
    EXPECT_EQ(automation[0].index, 1);
    EXPECT_FLOAT_EQ(automation[0].value, 0.75f);
    EXPECT_EQ(automation[1].index, 0);
    EXPECT_FLOAT_EQ(automation[1].value, 0.125f);

    // Gestures are kept in a list of their own: the two automation calls made between begin and
    // end add nothing here.
    const auto gestures = plugin().host().editGestures();
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_TRUE(gestures[0].begin);
    EXPECT_FALSE(gestures[1].begin);
    EXPECT_EQ(gestures[1].index, 1);

    plugin().host().clearRecords();
    EXPECT_TRUE(plugin().host().automation().empty());
    EXPECT_TRUE(plugin().host().editGestures().empty());
}

TEST_F(FakePluginTest, CapturesCopiesOfMidiOutAndSkipsOtherEvents) {
    // The fake sends note-on, sysex and note-off in a single block. The host must still answer 1
    // and go on past the sysex, or the note-off at delta 7 would be lost.
    ASSERT_EQ(act(fake::kSendMidiOut), 1);
    act(fake::kWantMidi);
    // The fake's events are gone by now; the host kept copies.
    const auto out = plugin().host().midiOut();
    ASSERT_EQ(out.size(), 2u);
    // Status 0x91 is a note-on and 0x81 a note-off, both on the second MIDI channel; the deltas 3
    // and 7 show that timing survives the copy.
    const struct {
        int32_t delta;
        unsigned char status, data1, data2;
    } expected[] = {{3, 0x91, 64, 90}, {7, 0x81, 64, 0}};
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].type, kVstMidiType);
        EXPECT_EQ(out[i].byteSize, 24);
        EXPECT_EQ(out[i].deltaFrames, expected[i].delta);
        EXPECT_EQ(static_cast<unsigned char>(out[i].midiData[0]), expected[i].status);
        EXPECT_EQ(static_cast<unsigned char>(out[i].midiData[1]), expected[i].data1);
        EXPECT_EQ(static_cast<unsigned char>(out[i].midiData[2]), expected[i].data2);
    }
    EXPECT_EQ(plugin().host().requests().wantMidi, 1);
}
