// Event lists longer than the engine's pending list: what ends notes is never lost. And the
// controllers drive exactly the parameters whose descriptors name them.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

// Hands one list of MIDI events to the engine.
void sendList(EngineRig& synth, const std::vector<MidiAt>& events) {
    std::vector<MidiEvent> midi;
    for (const MidiAt& e : events) midi.push_back({int32_t(e.frame), {e.status, e.d1, e.d2}});
    synth.processEvents(midi);
}

TEST_F(EngineTest, NoteEndsAfterThousandsOfControllersInOneListAreKept) {
    const struct {
        const char* what;
        MidiAt end;
    } cases[] = {
        {"note-off", noteOff(100, 60)},
        {"note-on of velocity 0", {100, 0x90, 60, 0}},
        {"all notes off", controller(100, 123, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sineRow(0);
        render(*synth, {noteOn(0, 60)}, 512);
        ASSERT_EQ(voiceCount(), 1);
        std::vector<MidiAt> flood;
        for (int i = 0; i < 6000; ++i) flood.push_back(controller(i % 256, 1, i % 128));
        flood.push_back(c.end);
        sendList(*synth, flood);
        render(*synth, {}, 44100);
        EXPECT_EQ(voiceCount(), 0) << "the note still sounds";
        TearDown();
    }
}

// Each controller sets the parameters that name it, each once, and nothing else.
TEST_F(EngineTest, ControllersDriveTheParametersThatNameThem) {
    for (int cc = 1; cc < 128; ++cc) {
        std::multiset<int> expected;
        for (int index = kGlobalFirst; index < kNumParams; ++index)
            if (synth->descriptor(index)->controller == cc) expected.insert(index);
        if (cc == 123) continue;  // all notes off drives no parameter
        synth->automated.clear();
        sendList(*synth, {controller(0, cc, 64)});
        std::multiset<int> driven;
        for (const auto& [index, value] : synth->automated)
            if (index >= kGlobalFirst) driven.insert(index);
        EXPECT_EQ(driven, expected) << "controller " << cc;
    }
}

}  // namespace
}  // namespace velmora::test
