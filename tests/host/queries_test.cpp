// Identity, strings, parameters, programs and the editor, against the fake.
#include "tests/host/fake_plugin_fixture.h"

#include <cstring>
#include <string>

using namespace vsthost;

TEST_F(FakePluginTest, ReadsTheEffectFields) {
    EXPECT_EQ(plugin().uniqueId(), fake::kUniqueId);
    EXPECT_EQ(plugin().version(), fake::kVersion);
    EXPECT_EQ(plugin().numPrograms(), fake::kNumPrograms);
    EXPECT_EQ(plugin().numParams(), fake::kNumParams);
    EXPECT_EQ(plugin().numInputs(), 2);
    EXPECT_EQ(plugin().numOutputs(), 2);
    EXPECT_TRUE(plugin().isSynth());
    EXPECT_TRUE(plugin().hasEditor());
    EXPECT_TRUE(plugin().canReplacing());
    // A flag the fake leaves unset, so a hasFlag that answered true to everything would fail here.
    EXPECT_FALSE(plugin().hasFlag(effFlagsProgramChunks));
}

TEST_F(FakePluginTest, ReadsTheIdentityCalls) {
    EXPECT_EQ(plugin().effectName(), "Fake Synth");
    EXPECT_EQ(plugin().vendorString(), "Velmora tests");
    EXPECT_EQ(plugin().productString(), "Fake");
    EXPECT_EQ(plugin().vendorVersion(), fake::kVendorVersion);
    EXPECT_EQ(plugin().vstVersion(), 2400);
    EXPECT_EQ(plugin().plugCategory(), kPlugCategSynth);

    // The VST convention for these answers is 1 for yes, -1 for no and 0 for don't know, so canDo
    // has to pass the number through and not reduce it to a bool.
    const struct {
        const char* what;
        int32_t answer;
    } canDo[] = {{"receiveVstMidiEvent", 1}, {"bypass", -1}, {"sendVstMidiEvent", 0}, {"", 0}};
    for (const auto& c : canDo) EXPECT_EQ(plugin().canDo(c.what), c.answer) << c.what;
}

// Pins are indexed from zero but labelled from one: pin 0 is "Fake Out 1" with the short label
// "Out1".
TEST_F(FakePluginTest, ReadsOutputPinsAndStopsAtTheLast) {
    for (int32_t pin = 0; pin < 2; ++pin) {
        auto properties = plugin().outputProperties(pin);
        ASSERT_TRUE(properties.has_value()) << pin;
        EXPECT_EQ(std::string(properties->label), "Fake Out " + std::to_string(pin + 1));
        EXPECT_EQ(std::string(properties->shortLabel), "Out" + std::to_string(pin + 1));
        EXPECT_EQ(properties->flags, kVstPinIsActive | kVstPinIsStereo);
    }
    // Index 2 is one past the last of the two outputs. The input query is empty although the
    // effect has two inputs, so an empty result means that the plug-in gave no properties, not
    // that the pin does not exist.
    EXPECT_FALSE(plugin().outputProperties(2).has_value());
    EXPECT_FALSE(plugin().inputProperties(0).has_value());
}

// The reply's extent is what lets a test catch a plug-in writing past a limit.
TEST_F(FakePluginTest, StringRepliesMeasureHowFarThePluginWrote) {
    // For a plug-in that writes nothing after its terminator, the extent equals the text length:
    // "Gain" gives 4.
    const struct {
        int32_t opcode;
        int32_t index;
        std::string text;
    } cases[] = {
        {effGetParamName, 0, "Gain"},
        {effGetParamName, 1, fake::kLongParamName},
        {effGetParamLabel, 0, "dB"},
        {effGetParamDisplay, 0, "0.50"},
        {effGetProgramName, 0, "Init"},
        {effGetEffectName, 0, "Fake Synth"},
    };
    for (const auto& c : cases) {
        const StringReply reply = plugin().queryString(c.opcode, c.index);
        EXPECT_EQ(reply.text, c.text) << c.opcode;
        EXPECT_EQ(reply.extent, c.text.size()) << c.opcode;
    }
    // The long name has 26 characters. It must come back uncut, with an extent above the
    // documented limit, or an overrun could not be detected through queryString.
    EXPECT_GT(plugin().queryString(effGetParamName, 1).extent, kVstMaxParamStrLen);
    EXPECT_EQ(plugin().queryString(effGetEffectName).result, 1);
}

TEST_F(FakePluginTest, SetsAndReadsParameters) {
    EXPECT_FLOAT_EQ(plugin().parameter(0), 0.5f);
    plugin().setParameter(0, 0.25f);
    EXPECT_FLOAT_EQ(plugin().parameter(0), 0.25f);
    // The display read "0.50" at the default value, so this shows that the text follows the value
    // just set.
    EXPECT_EQ(plugin().parameterDisplay(0), "0.25");
    EXPECT_EQ(plugin().parameterName(0), "Gain");
    EXPECT_EQ(plugin().parameterLabel(0), "dB");
    EXPECT_TRUE(plugin().canBeAutomated(0));
    EXPECT_FALSE(plugin().canBeAutomated(1));
}

TEST_F(FakePluginTest, DrivesPrograms) {
    // Needs one entry for each of the kNumPrograms programs, as the loop below indexes it by
    // program number.
    const char* const names[] = {"Init", "Bass", "Lead"};
    for (int32_t p = 0; p < fake::kNumPrograms; ++p) {
        // Comparing with an optional makes a missing name fail the check without dereferencing it.
        EXPECT_EQ(plugin().programNameIndexed(p), std::optional<std::string>(names[p]));
    }
    EXPECT_FALSE(plugin().programNameIndexed(fake::kNumPrograms).has_value());

    plugin().setProgram(2);
    EXPECT_EQ(plugin().program(), 2);
    EXPECT_EQ(plugin().programName(), "Lead");
    // One setProgram call must send exactly one begin and end pair around the change.
    EXPECT_EQ(state().setProgramBrackets, 1);

    // Names are cut to the documented length, terminator included.
    const std::string longName = "A program name far too long to fit";
    plugin().setProgramName(longName);
    EXPECT_EQ(plugin().programName(), longName.substr(0, kVstMaxProgNameLen - 1));

    // Copies the current program, number 2 with its new name, into slot 0, so both names must now
    // agree. Slot 7 lies outside the three programs and is refused.
    ASSERT_TRUE(plugin().copyProgram(0));
    EXPECT_EQ(plugin().programNameIndexed(0), plugin().programName());
    EXPECT_FALSE(plugin().copyProgram(7));
}

TEST_F(FakePluginTest, DrivesTheEditor) {
    const auto rect = plugin().editorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->bottom - rect->top, 200);
    EXPECT_EQ(rect->right - rect->left, 300);
    // The fake accepts a null parent window, so the test needs no display.
    EXPECT_TRUE(plugin().openEditor(nullptr));
    plugin().editorIdle();
    plugin().closeEditor();
    EXPECT_EQ(state().editorOpens, 1);
    EXPECT_EQ(state().editorCloses, 1);

    // An editor left open is closed before the plug-in is.
    EXPECT_TRUE(plugin().openEditor(nullptr));
    // The explicit close above already counted one; the destructor has to add the second before it
    // closes the effect.
    destroyPlugin();
    EXPECT_EQ(state().editorCloses, 2);
    EXPECT_EQ(state().closes, 1);
}
