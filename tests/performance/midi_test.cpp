// Host MIDI and the on-screen keyboard: voices, keys, controllers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

std::vector<int> litKeys(const EngineRig& synth) {
    std::vector<int> keys;
    for (auto [index, value] : synth.automated)
        if (index < 133 && value == 1.0f) keys.push_back(index);
    return keys;
}

TEST_F(EngineTest, NineVoicesAndTheTenthIsIgnored) {
    sineRow(0);
    std::vector<MidiAt> events;
    for (int n = 0; n < 10; ++n) events.push_back(noteOn(0, 60 + n));
    render(*synth, events, 256);
    EXPECT_EQ(voiceCount(), 9);
    EXPECT_EQ(voice(8).note, 68);
    EXPECT_EQ(synth->getParameter(69 - 24), 0.0f);  // the ignored note lights no key
    // Once a voice has ended, the next note is taken.
    set(0, kSustain, 0.0f);
    render(*synth, {noteOff(0, 60)}, 44100);
    EXPECT_EQ(voiceCount(), 8);
    render(*synth, {noteOn(0, 90)}, 256);
    EXPECT_EQ(voiceCount(), 9);
}

TEST_F(EngineTest, KeysLightTheKeyboardParameters) {
    struct Case {
        int note;
        std::vector<int> keys;
    };
    const Case cases[] = {{24, {84, 0}}, {25, {1}}, {107, {132, 83}}, {23, {}}, {108, {}}, {60, {105, 36}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        synth->automated.clear();
        render(*synth, {noteOn(0, c.note)}, 64);
        EXPECT_EQ(litKeys(*synth), c.keys);
        for (int k : c.keys) EXPECT_EQ(synth->getParameter(k), 1.0f);
        render(*synth, {noteOff(0, c.note)}, 64);
        for (int k : c.keys) EXPECT_EQ(synth->getParameter(k), 0.0f);
    }
}

TEST_F(EngineTest, EventsAtOneInstantPutNoteOnsFirst) {
    // The note-off is listed first, yet finds the voice its note-on started.
    set(0, kAttack, 1.0f);
    set(0, kRelease, 1.0f);
    render(*synth, {noteOff(10, 60), noteOn(10, 60)}, 64);
    ASSERT_EQ(voiceCount(), 1);
    EXPECT_EQ(voice(0).state, kVoiceEnding);  // it was new and ending; its first block made it ending
    EXPECT_EQ(voice(0).endOffset, 10);
}

TEST_F(EngineTest, AnEventEarlierThanTheOneBeforeItIsRaisedToItsFrame) {
    // A note-on at 400, then its note-off at 200: the note-off ends the note at 400, both among
    // the events a call orders and in the tail of a longer list, where only note ends count.
    for (int fillers : {0, MidiInput::kMaxEventsPerCall}) {
        SCOPED_TRACE(fillers);
        SetUp();
        set(0, kAttack, 1.0f);
        set(0, kRelease, 1.0f);
        std::vector<MidiEvent> events = {{400, {0x90, 60, 100}}};
        events.insert(events.end(), size_t(fillers), MidiEvent{300, {0xB0, 2, 64}});
        events.push_back({200, {0x80, 60, 64}});
        synth->processEvents(events);
        std::vector<float> l(512), r(512);
        float* outs[2] = {l.data(), r.data()};
        synth->render(outs, 512);
        ASSERT_EQ(voiceCount(), 1);
        EXPECT_EQ(voice(0).state, kVoiceEnding);
        EXPECT_EQ(voice(0).endOffset, 400);
    }
}

TEST_F(EngineTest, ControllersFeedSourcesAndParameters) {
    synth->setParameter(138, 0.0f);  // user controller 0
    render(*synth, {controller(0, 1, 127), controller(0, 0, 64), controller(0, 36, 64), {0, 0xA0, 60, 100},
                    {0, 0xD0, 50, 0}, controller(0, 2, 127), controller(0, 4, 127), controller(0, 11, 127)},
           64);
    const Engine& e = synth->engine();
    EXPECT_DOUBLE_EQ(e.source(kSrcModWheel), 1.0);
    EXPECT_DOUBLE_EQ(e.source(kSrcUserCc), 64.0 / 127);
    EXPECT_DOUBLE_EQ(e.source(kSrcPolyAftertouch), 100.0 / 127);
    EXPECT_DOUBLE_EQ(e.source(kSrcMonoAftertouch), 50.0 / 127);
    EXPECT_DOUBLE_EQ(e.source(kSrcBreath), 1.0);
    EXPECT_DOUBLE_EQ(e.source(kSrcFootPedal), 1.0);
    EXPECT_DOUBLE_EQ(e.source(kSrcExpressionPedal), 1.0);
    // Controller 36 drives row 0's "transpose" marker and "pan" alike; the host hears of both.
    EXPECT_FLOAT_EQ(synth->getParameter(rowParamIndex(0, kPan)), 64.0f / 127);
    EXPECT_FLOAT_EQ(synth->getParameter(rowParamIndex(0, kTranspose)), 64.0f / 127);
    std::vector<int> automated;
    for (auto [index, value] : synth->automated) automated.push_back(index);
    EXPECT_NE(std::find(automated.begin(), automated.end(), rowParamIndex(0, kPan)), automated.end());
    // A user controller of 1 never reaches "user cc": the mod wheel takes it first.
    synth->setParameter(138, 1.0f / 127 + 1e-6f);
    render(*synth, {controller(0, 1, 10)}, 64);
    EXPECT_DOUBLE_EQ(e.source(kSrcUserCc), 64.0 / 127);
}

TEST_F(EngineTest, AllNotesOffReleasesEveryVoice) {
    sineRow(0);
    render(*synth, {noteOn(0, 60), noteOn(0, 64)}, 256);
    render(*synth, {noteOn(10, 67), controller(20, 123, 0)}, 256);
    ASSERT_EQ(voiceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(voice(i).state, kVoiceEnding);
        EXPECT_EQ(voice(i).rows[0].envStage >= 3.0, true);
    }
    EXPECT_EQ(synth->getParameter(67 - 24), 0.0f);
}

TEST_F(EngineTest, TheOnScreenKeyboardPlaysAtTheNextBlock) {
    sineRow(0);
    synth->keyboardNote(60, 127);
    Stereo out = render(*synth, {}, 512);
    ASSERT_EQ(voiceCount(), 1);
    EXPECT_GT(peak(out.left, 0, 64), 0.0);
    synth->keyboardNote(60, 0);
    render(*synth, {}, 64);
    EXPECT_EQ(voice(0).state, kVoiceEnding);
}

TEST_F(EngineTest, OffsetsOutsideTheBlockAreClampedIntoIt) {
    sineRow(0);
    Stereo out = render(*synth, {{-5, 0x90, 60, 127}}, 64);  // a negative offset plays at 0
    EXPECT_GT(std::fabs(out.left[0]) + std::fabs(out.left[1]), 0.0f);
    // An offset past the block starts the note at its last frame.
    SetUp();
    set(0, kSignalType, 0.25f);  // a pulse starts at 1.0
    synth->processEvents({{500, {0x90, 60, 100}}});
    std::vector<float> l(64), r(64);
    float* outs[2] = {l.data(), r.data()};
    synth->render(outs, 64);
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](float v) { return v != 0.0f; }), 1);
    EXPECT_NE(l[63], 0.0f);
}

}  // namespace
}  // namespace velmora::test
