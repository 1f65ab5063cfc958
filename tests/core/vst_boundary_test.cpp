// The instance as a host sees it through the published AEffect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/params/catalogue/keyboard_catalogue.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

// Checks the plug-in from the host's side of the AEffect: its fixed identity, its answers to
// dispatcher opcodes, and how it copes with null, unknown or out-of-range input. Most tests use
// the fixture's instance and send opcodes through dispatch; what the plug-in tells the host is
// read back from the shared hostRecord. Text and struct outputs are prefilled with a marker, so a
// write beyond the agreed limit can be seen. The entry test creates its own instance, since it is
// about when none may be made.
TEST_F(SynthTest, IdentityAndCapabilities) {
    vst::AEffect* e = synth->getAeffect();
    EXPECT_EQ(e->magic, vst::kEffectMagic);
    EXPECT_EQ(e->numPrograms, 33);
    EXPECT_EQ(e->numParams, 1870);
    EXPECT_EQ(e->numInputs, 0);
    EXPECT_EQ(e->numOutputs, 2);
    // Compared as a whole, so a flag too many fails just like a missing one.
    EXPECT_EQ(e->flags, vst::effFlagsHasEditor | vst::effFlagsCanReplacing | vst::effFlagsProgramChunks | vst::effFlagsIsSynth);
    EXPECT_EQ(e->uniqueID, 0x56454C33);  // 'VEL3'
    EXPECT_EQ(e->version, 1);
    EXPECT_EQ(e->initialDelay, 0);
    EXPECT_EQ(dispatch(vst::effGetPlugCategory), vst::kPlugCategSynth);
    EXPECT_EQ(dispatch(vst::effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(vst::effGetVendorVersion), 1);

    // 1 means yes and -1 means no. The match is exact in case: "sendVstEvents" is known,
    // "SendVstEvents" is not.
    struct { const char* text; intptr_t answer; } canDo[] = {
        {"sendVstEvents", 1}, {"sendVstMidiEvent", 1}, {"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1},
        {"receiveVstTimeInfo", -1}, {"SendVstEvents", -1}, {"", -1},
    };
    for (auto c : canDo) EXPECT_EQ(dispatch(vst::effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;
    // Without a question the answer is 0, neither yes nor no.
    EXPECT_EQ(dispatch(vst::effCanDo, 0, 0, nullptr), 0);
}

// Texts land in the host's buffer within the call's limit and nothing is written past it.
TEST_F(SynthTest, TextsAreBoundedByTheCall) {
    // limit is the number of bytes the call may touch, terminator included. Index 1870 is one past
    // the last parameter and -1 is below the first; both must still give an empty, terminated
    // text.
    struct { int32_t opcode; int32_t index; const char* text; int limit; } cases[] = {
        {vst::effGetEffectName, 0, "Velmora", 32},
        {vst::effGetVendorString, 0, "Morvex SI", 64},
        {vst::effGetProductString, 0, "Velmora VST Synth", 64},
        {vst::effGetProgramName, 0, "Velmo", 24},
        {vst::effGetParamName, 136, "pitch bend range", 32},
        {vst::effGetParamLabel, 140, "cents", 32},
        {vst::effGetParamLabel, 142, "", 32},
        {vst::effGetParamDisplay, 715, "centre", 32},
        {vst::effGetParamDisplay, 1253, "127.0000", 32},
        {vst::effGetParamName, 1870, "", 32},
        {vst::effGetParamDisplay, -1, "", 32},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.text);
        char buffer[300];
        // No zero bytes in the buffer, so the comparison holds only if the plug-in writes the
        // terminator itself.
        memset(buffer, 'X', sizeof buffer);
        dispatch(c.opcode, c.index, 0, buffer);
        EXPECT_STREQ(buffer, c.text);
        // Starts at the limit and not at the text's end: bytes between the terminator and the
        // limit may be overwritten.
        for (int i = c.limit; i < int(sizeof buffer); ++i) ASSERT_EQ(buffer[i], 'X') << i;
    }
    // Null buffers are refused, not written.
    for (int32_t op : {vst::effGetEffectName, vst::effGetParamName, vst::effGetProgramName, vst::effGetParamDisplay,
                       vst::effGetProgramNameIndexed, vst::effGetOutputProperties, vst::effEditGetRect})
        EXPECT_EQ(dispatch(op, 0, 0, nullptr), 0) << op;
}

// The host reads a value in the unit of its label, as the info display shows it: menus by their
// entry, switches as on and off; the values that are plain numbers of their own stay numbers.
TEST_F(SynthTest, ParameterDisplaysShowTheValueInItsUnit) {
    using namespace rowlocal;
    const int row0 = rowParamIndex(0, 0);
    // value is what the parameter holds, text what the user reads. A pitch bend range of 0.125
    // reads as 3 semitones, and a finetune of 0.0 reads as -99 cents with 0.5 as the middle. The
    // hidden key value holds its number directly, so 127.0 is shown as it is.
    struct { int index; float value; const char* text; const char* label; } cases[] = {
        {0, 0.0f, "off", "keytop"},                              // keyboard key
        {kUpperKeyCount + 3, 1.0f, "on", "keybot"},
        {133, 0.0f, "0.000000", ""},                              // info display
        {134, 0.25f, "25", "%"},                                  // glide, large knob
        {135, 1.0f, "100", "%"},                                  // volume
        {136, 0.125f, "3", "semitones"},                          // pitch bend range, value box
        {137, 1.0f, "on", ""},                                    // view help, switch
        {138, 0.5f, "63", ""},                                    // user midi cc, value box
        {row0 + kSignalType, 0.50001f, "saw", ""},                // stepped knob read as its entry
        {row0 + kFinetune, 0.5f, "0", "cents"},                   // centred range
        {row0 + kFinetune, 0.0f, "-99", "cents"},
        {row0 + kWidth, 0.5f, "50", "%"},
        {row0 + kLoad, 0.0f, "0.000000", ""},                     // load button
        {row0 + kTranspose, 0.0f, "0", ""},                      // note marker, by its note
        {row0 + kSigMix, 0.0f, "off", ""},
        {row0 + kSigWin, 0.0f, "0.000000", ""},                   // module window
        {row0 + kChannel, 1.0f, "1.000000", ""},                  // hidden value
        {row0 + kKeyHigh, 127.0f, "127.0000", ""},
        {row0 + kFilterType, 0.33334f, "low pass", ""},
        {row0 + kFrequency, 0.6f, "60", "%"},
        {row0 + kAttack, 1.0f, "1", "ms"},                        // falling range, horizontal slider
        {row0 + kSustain, 0.5f, "50", "%"},                       // short slider
        {row0 + kSynchronize, 1.0f, "on", ""},
        {row0 + kModSourceFirst + 1, 2.0f, "env row 2", ""},      // menus by their entry
        {row0 + kModDestFirst, 2.0f, "sig width", ""},
        {row0 + kModAmountFirst, 1.0f, "100", "%"},
        {row0 + kPan, 0.25f, "50% left", ""},
        {rowParamIndex(2, kPan), 0.5f, "centre", ""},
    };
    for (const auto& c : cases) {
        synth->setParameter(c.index, c.value);
        char text[64] = {};
        dispatch(vst::effGetParamDisplay, c.index, 0, text);
        EXPECT_STREQ(text, c.text) << c.index;
        // The buffer still holds the display text. A parameter without a unit must therefore write
        // an empty string, not leave the buffer alone.
        dispatch(vst::effGetParamLabel, c.index, 0, text);
        EXPECT_STREQ(text, c.label) << c.index;
    }
}

// Values of their own read as plain numbers of at most eight characters.
TEST_F(SynthTest, PlainNumberDisplays) {
    // Decimals give way to the sign and the leading digits: 0.5 has six, -0.25 and 60 have five.
    // 1e9 needs ten digits before the point, so it changes to exponent form.
    struct { float value; const char* text; } cases[] = {
        {0.5f, "0.500000"}, {1.0f, "1.000000"}, {-0.25f, "-0.25000"}, {60.0f, "60.00000"},
        {1e9f, "1.00e+09"}, {0.0f, "0.000000"},
    };
    // The loop start is a plain number and has no 0..1 range, so large and negative values reach
    // the formatter unchanged.
    const int loopStart = rowParamIndex(0, rowlocal::kLoopStart);
    for (auto c : cases) {
        synth->setParameter(loopStart, c.value);
        char text[64] = {};
        synth->getParameterDisplay(loopStart, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(SynthTest, OutputPins) {
    vst::VstPinProperties pin;
    // The fill shows which fields the call leaves alone.
    memset(&pin, 0x55, sizeof pin);
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 1, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Vel R1");
    EXPECT_EQ(pin.flags, vst::kVstPinIsActive | vst::kVstPinIsStereo);
    EXPECT_EQ(pin.shortLabel[0], 0x55);  // not written
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 0, 0, &pin), 1);
    EXPECT_STREQ(pin.label, "Vel L1");
    // A fresh struct, because the first one already holds a label and could not show that a
    // refused pin writes nothing.
    vst::VstPinProperties untouched;
    memset(&untouched, 0x55, sizeof untouched);
    EXPECT_EQ(dispatch(vst::effGetOutputProperties, 2, 0, &untouched), 0);
    EXPECT_EQ(untouched.label[0], 0x55);
    // The instance has no inputs, so input pin 0 is refused too.
    EXPECT_EQ(dispatch(vst::effGetInputProperties, 0, 0, &untouched), 0);
}

TEST_F(SynthTest, BadHostInputIsHarmless) {
    // Opcodes without an answer here return 0, even with a null pointer and odd arguments.
    for (int32_t op : {-7, 9, 16, 57, 70, 99, 12345}) EXPECT_EQ(dispatch(op, 3, 4, nullptr, 1.0f), 0) << op;
    vst::AEffect* e = synth->getAeffect();
    e->setParameter(e, 139, NAN);
    // The parameter starts at 0.50001, so reading 0 shows that NaN was replaced by 0 and not just
    // ignored.
    EXPECT_EQ(e->getParameter(e, 139), 0.0f);
    e->setParameter(e, 139, 1e38f);
    // Finite values are kept however large; the parameter itself is not clamped to 0..1.
    EXPECT_EQ(e->getParameter(e, 139), 1e38f);
    e->setParameter(e, 715, INFINITY);
    // The infinite pan is bounded where the gain is derived from it, so the audio never gets a
    // gain of infinity.
    EXPECT_DOUBLE_EQ(synth->pan(0).rightGain, 1.0);
    e->setParameter(e, 5000, 1.0f);
    e->setParameter(e, -3, 1.0f);
    // Writes outside the parameter range are dropped, and reads there give 0.
    EXPECT_EQ(e->getParameter(e, 5000), 0.0f);
    EXPECT_EQ(dispatch(vst::effSetProgram, 0, 1000), 0);
    // A program number that is too high leaves the selection at program 0.
    EXPECT_EQ(dispatch(vst::effGetProgram), 0);
}

TEST_F(SynthTest, JunkChunksAreRefused) {
    // Sixteen bytes are shorter than the 36-byte chunk header, and they don't begin with its
    // "VLMC" mark.
    char junk[16] = {1, 2, 3};
    EXPECT_EQ(dispatch(vst::effSetChunk, 0, sizeof junk, junk), 0);
    EXPECT_EQ(dispatch(vst::effSetChunk, 1, sizeof junk, junk), 0);
    // The first row's signal type still has its factory value, so nothing was loaded.
    EXPECT_FLOAT_EQ(synth->getParameter(139), 0.50001f);
}

TEST_F(SynthTest, EditorRectIsKnownBeforeOpen) {
    vst::ERect* rect = nullptr;
    // The host passes the address of a pointer and gets the plug-in's own rectangle. It needs the
    // size to make its window before it opens the editor.
    EXPECT_EQ(dispatch(vst::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 647);
    EXPECT_EQ(rect->bottom - rect->top, 429);
}

TEST_F(SynthTest, ResumeAsksForMidi) {
    // Value 1 switches the plug-in on, and that is when it asks the host for MIDI.
    dispatch(vst::effMainsChanged, 0, 1);
    EXPECT_EQ(hostRecord().wantMidi, 1);
}

TEST_F(SynthTest, AutomationTellsTheHost) {
    // The automated call has to do both things: report the change to the host and set the value.
    // The plain setter is not what informs the host.
    synth->setParameterAutomated(715, 0.75f);
    ASSERT_EQ(hostRecord().automated.size(), 1u);
    EXPECT_EQ(hostRecord().automated[0].first, 715);
    EXPECT_FLOAT_EQ(hostRecord().automated[0].second, 0.75f);
    EXPECT_FLOAT_EQ(synth->getParameter(715), 0.75f);
}

TEST(Entry, AHostWithoutVersionGetsNoInstance) {
    // This test has no fixture, so it clears the shared host record itself.
    hostRecord() = HostRecord{};
    hostRecord().version = 0;
    FakeServices fake;
    EXPECT_EQ(createEffectInstance(recordingHost, fake, &SynthEditor::make), nullptr);
    // A missing host callback is refused as well, before there is anything to ask for a version.
    EXPECT_EQ(createEffectInstance(nullptr, fake, &SynthEditor::make), nullptr);
    hostRecord().version = 2400;
    vst::AEffect* e = createEffectInstance(recordingHost, fake, &SynthEditor::make);
    ASSERT_NE(e, nullptr);
    // After this call e must not be used again. No delete follows, since the close has already
    // freed the instance.
    EXPECT_EQ(e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0), 1);  // deletes the instance
}

}  // namespace
}  // namespace velmora::test
