// The instance as a host sees it through the published AEffect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

TEST_F(SynthTest, IdentityAndCapabilities) {
    vst::AEffect* e = synth->getAeffect();
    EXPECT_EQ(e->magic, vst::kEffectMagic);
    EXPECT_EQ(e->numPrograms, 33);
    EXPECT_EQ(e->numParams, 1870);
    EXPECT_EQ(e->numInputs, 0);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->flags, vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
    EXPECT_EQ(e->uniqueID, 0x56454C33);  // 'VEL3'
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(dispatch(vst::effGetPlugCategory), vst::kPlugCategSynth);
    EXPECT_EQ(dispatch(vst::effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(vst::effGetVendorVersion), 1);

    struct { const char* text; intptr_t answer; } canDo[] = {
        {"sendVstEvents", 1}, {"sendVstMidiEvent", 1}, {"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1},
        {"receiveVstTimeInfo", -1}, {"SendVstEvents", -1}, {"", -1},
    };
    for (auto c : canDo) EXPECT_EQ(dispatch(vst::effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;
    EXPECT_EQ(dispatch(vst::effCanDo, 0, 0, nullptr), 0);
}

// Texts land in the host's buffer within the call's limit and nothing is written past it.
TEST_F(SynthTest, TextsAreBoundedByTheCall) {
    struct { int32_t opcode; int32_t index; const char* text; int limit; } cases[] = {
        {vst::effGetEffectName, 0, "Velmora", 32},
        {vst::effGetVendorString, 0, "Morvex SI", 64},
        {vst::effGetProductString, 0, "Velmora VST Synth", 64},
        {vst::effGetProgramName, 0, "Velmo", 24},
        {vst::effGetParamName, 136, "pitch bend range", 32},
        {vst::effGetParamLabel, 140, "cents", 32},
        {vst::effGetParamLabel, 142, "", 32},
        {vst::effGetParamDisplay, 715, "0.500000", 32},
        {vst::effGetParamDisplay, 1253, "127.0000", 32},
        {vst::effGetParamName, 1870, "", 32},
        {vst::effGetParamDisplay, -1, "", 32},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[300];
        memset(buffer, 'X', sizeof buffer);
        dispatch(c.opcode, c.index, 0, buffer);
        EXPECT_STREQ(buffer, c.text);
        for (int i = c.limit; i < int(sizeof buffer); ++i) ASSERT_EQ(buffer[i], 'X') << i;
    }
    // Null buffers are refused, not written.
    for (int32_t op : {vst::effGetEffectName, vst::effGetParamName, vst::effGetProgramName, vst::effGetParamDisplay,
                       vst::effGetProgramNameIndexed, vst::effGetOutputProperties, vst::effEditGetRect})
        EXPECT_EQ(dispatch(op, 0, 0, nullptr), 0) << op;
}

TEST_F(SynthTest, ParameterDisplaysArePlainNumbers) {
    struct { float value; const char* text; } cases[] = {
        {0.5f, "0.500000"}, {1.0f, "1.000000"}, {-0.25f, "-0.25000"}, {60.0f, "60.00000"},
        {1e9f, "1.00e+09"}, {0.0f, "0.000000"},
    };
    for (auto c : cases) {
        synth->setParameter(680, c.value);
        char text[64] = {};
        synth->getParameterDisplay(680, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(SynthTest, OutputPins) {
    vst::VstPinProperties pin;
    memset(&pin, 0x55, sizeof pin);
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Vel R1");
    EXPECT_EQ(pin.flags, vst::kVstPinIsActive | vst::kVstPinIsStereo);
    EXPECT_EQ(pin.shortLabel[0], 0x55);  // not written
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Vel L1");
    vst::VstPinProperties untouched;
    memset(&untouched, 0x55, sizeof untouched);
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 2, 0, &untouched), 0);
    EXPECT_EQ(untouched.label[0], 0x55);
    EXPECT_EQ(dispatch(vst::effGetInputProperties, 0, 0, &untouched), 0);
}

TEST_F(SynthTest, BadHostInputIsHarmless) {
    for (int32_t op : {-7, 9, 16, 57, 70, 99, 12345}) EXPECT_EQ(dispatch(op, 3, 4, nullptr, 1.0f), 0) << op;
    vst::AEffect* e = synth->getAeffect();
    e->setParameter(e, 139, NAN);
    EXPECT_EQ(e->getParameter(e, 139), 0.0f);
    e->setParameter(e, 139, 1e38f);
    EXPECT_EQ(e->getParameter(e, 139), 1e38f);
    e->setParameter(e, 715, INFINITY);
    EXPECT_DOUBLE_EQ(synth->pan(0).rightGain, 1.0);
    e->setParameter(e, 5000, 1.0f);
    e->setParameter(e, -3, 1.0f);
    EXPECT_EQ(e->getParameter(e, 5000), 0.0f);
    EXPECT_EQ(dispatch(vst::effSetProgram, 0, 1000), 0);
    EXPECT_EQ(dispatch(vst::effGetProgram), 0);
}

TEST_F(SynthTest, JunkChunksAreRefused) {
    char junk[16] = {1, 2, 3};
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, sizeof junk, junk), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, sizeof junk, junk), 0);
    EXPECT_FLOAT_EQ(synth->getParameter(139), 0.50001f);
}

TEST_F(SynthTest, EditorRectIsKnownBeforeOpen) {
    vst::ERect* rect = nullptr;
    EXPECT_EQ(dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 647);
    EXPECT_EQ(rect->bottom - rect->top, 429);
}

TEST_F(SynthTest, ResumeAsksForMidi) {
    dispatch(vst::effMainsChanged, 0, 1);
    EXPECT_EQ(hostRecord().wantMidi, 1);
}

TEST_F(SynthTest, AutomationTellsTheHost) {
    synth->setParameterAutomated(715, 0.75f);
    ASSERT_EQ(hostRecord().automated.size(), 1u);
    EXPECT_EQ(hostRecord().automated[0].first, 715);
    EXPECT_FLOAT_EQ(hostRecord().automated[0].second, 0.75f);
    EXPECT_FLOAT_EQ(synth->getParameter(715), 0.75f);
}

TEST(Entry, AHostWithoutVersionGetsNoInstance) {
    hostRecord() = HostRecord{};
    hostRecord().version = 0;
    FakeServices fake;
    EXPECT_EQ(createEffectInstance(recordingHost, fake, &SynthEditor::make), nullptr);
    EXPECT_EQ(createEffectInstance(nullptr, fake, &SynthEditor::make), nullptr);
    hostRecord().version = 2400;
    vst::AEffect* e = createEffectInstance(recordingHost, fake, &SynthEditor::make);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0), 1);  // deletes the instance
}

}  // namespace
}  // namespace velmora::test
