// MIDI in and the processing calls, against the fake.
#include "tests/host/fake_plugin_fixture.h"

#include <algorithm>
#include <stdexcept>

using namespace vsthost;

namespace {

// Sample i of channel c is i/64 - c, so channel 1 holds -0.5 at sample 32. For blocks of up to 64
// frames, channel 0 stays in [0, 1) and channel 1 in [-1, 0), so swapped channels or shifted
// samples change the expected output.
void fillRamp(AudioBlock& block) {
    for (int32_t c = 0; c < block.numInputs(); ++c) {
        auto in = block.input(c);
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i) / 64.0f - c;
    }
}

}  // namespace

TEST(MidiMessageTest, BuildsStatusAndDataBytes) {
    // Note 200 and velocity 300 must clamp to 127; masking to seven bits would give 72 and 44
    // instead. A pitch bend is split low seven bits first: 8192 is 64 * 128, giving 0x00 then
    // 0x40.
    const struct {
        MidiMessage message;
        uint8_t status, data1, data2;
    } cases[] = {
        {MidiMessage::noteOn(0, 60, 100), 0x90, 60, 100},
        {MidiMessage::noteOn(15, 200, 300), 0x9f, 127, 127},
        {MidiMessage::noteOff(2, 61), 0x82, 61, 0},
        {MidiMessage::controlChange(1, 7, 64), 0xb1, 7, 64},
        {MidiMessage::programChange(3, 5), 0xc3, 5, 0},
        {MidiMessage::pitchBend(0, 8192), 0xe0, 0x00, 0x40},
        {MidiMessage::pitchBend(0, 16383), 0xe0, 0x7f, 0x7f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.message.status, c.status);
        EXPECT_EQ(c.message.data1, c.data1);
        EXPECT_EQ(c.message.data2, c.data2);
    }
}

TEST_F(FakePluginTest, SendsMidiAsOneEventBlockWithDeltas) {
    const MidiMessage messages[] = {
        MidiMessage::noteOn(0, 60, 100, 0),
        MidiMessage::controlChange(0, 74, 30, 17),
        MidiMessage::noteOff(0, 60, 0, 63),
    };
    EXPECT_EQ(plugin().sendMidi(messages), 1);
    ASSERT_EQ(state().eventBlocks, 1);
    ASSERT_EQ(state().receivedCount, 3);
    for (int i = 0; i < 3; ++i) {
        const VstMidiEvent& got = state().received[i];
        EXPECT_EQ(got.type, kVstMidiType);
        // The size leaves out the event's leading type and byteSize fields, eight bytes in all.
        EXPECT_EQ(got.byteSize, 24);
        EXPECT_EQ(got.deltaFrames, messages[i].deltaFrames);
        EXPECT_EQ(static_cast<uint8_t>(got.midiData[0]), messages[i].status);
        EXPECT_EQ(static_cast<uint8_t>(got.midiData[1]), messages[i].data1);
        EXPECT_EQ(static_cast<uint8_t>(got.midiData[2]), messages[i].data2);
        EXPECT_EQ(got.midiData[3], 0);
        EXPECT_EQ(got.flags, 0);
    }
    // Still intact for a plug-in that reads them in its next process call.
    ASSERT_EQ(plugin().lastSentMidi().size(), 3u);
    EXPECT_EQ(plugin().lastSentMidi()[1].deltaFrames, 17);

    // The fake appends across blocks, so this single note makes the fourth record but only the
    // second block.
    plugin().sendMidi({MidiMessage::noteOn(1, 64, 90)});
    EXPECT_EQ(state().eventBlocks, 2);
    EXPECT_EQ(state().receivedCount, 4);
}

TEST_F(FakePluginTest, ProcessReplacingOverwritesAndAccumulatingAdds) {
    plugin().start(48000.0, 64);
    AudioBlock block(2, 2, 64);
    fillRamp(block);
    // The 9s must vanish under replacing; a call that added instead would end up 9 too high.
    for (int32_t c = 0; c < 2; ++c) std::fill(block.output(c).begin(), block.output(c).end(), 9.0f);

    ASSERT_TRUE(plugin().processReplacing(block, 64));
    for (int32_t c = 0; c < 2; ++c) {
        for (int i = 0; i < 64; ++i) {
            EXPECT_FLOAT_EQ(block.output(c)[i], 0.5f * block.input(c)[i] + 0.25f) << c << ":" << i;
        }
    }
    // The block isn't cleared in between, so the same input adds the same amount again: an input
    // of 0 gives 0.25 after the first call and 0.5 now.
    ASSERT_TRUE(plugin().processAccumulating(block, 64));
    for (int32_t c = 0; c < 2; ++c) {
        for (int i = 0; i < 64; ++i) {
            EXPECT_FLOAT_EQ(block.output(c)[i], 2.0f * (0.5f * block.input(c)[i] + 0.25f));
        }
    }
}

TEST_F(FakePluginTest, RefusesBlocksThatDoNotFit) {
    plugin().start(48000.0, 64);
    // Each case breaks one condition: too little capacity, one input, one output, a negative frame
    // count. The fake's loops use two channels each way without checking, so the refusal has to
    // come before the plug-in is called.
    const struct {
        int32_t inputs, outputs, capacity, frames;
    } cases[] = {{2, 2, 32, 64}, {1, 2, 64, 64}, {2, 1, 64, 64}, {2, 2, 64, -1}};
    for (const auto& c : cases) {
        AudioBlock block(c.inputs, c.outputs, c.capacity);
        EXPECT_FALSE(plugin().processReplacing(block, c.frames)) << c.inputs << c.outputs;
        EXPECT_FALSE(plugin().processAccumulating(block, c.frames));
    }
}

TEST_F(FakePluginTest, ReportsRealtimeOrOfflineLevelWhileProcessing) {
    plugin().start(48000.0, 16);
    AudioBlock block(2, 2, 16);
    ASSERT_TRUE(plugin().processReplacing(block, 16));
    EXPECT_EQ(state().levelInProcess, kVstProcessLevelRealtime);
    plugin().host().setOfflineRendering(true);
    ASSERT_TRUE(plugin().processReplacing(block, 16));
    EXPECT_EQ(state().levelInProcess, kVstProcessLevelOffline);
    // Offline rendering is still switched on here, but outside a process call the level falls back
    // to user.
    EXPECT_EQ(act(fake::kProcessLevel), kVstProcessLevelUser);
}

TEST(AudioBlockTest, HandsOutValidArraysEvenWithoutChannels) {
    AudioBlock block(0, 2, 8);
    ASSERT_NE(block.inputPointers(), nullptr);
    // Even with no inputs, entry 0 points at eight readable zeros, while input(0) below still
    // throws because no such channel exists.
    ASSERT_NE(block.inputPointers()[0], nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block.inputPointers()[0][i], 0.0f);
    EXPECT_EQ(block.outputPointers()[1], block.output(1).data());
    EXPECT_THROW(block.input(0), std::out_of_range);
}
