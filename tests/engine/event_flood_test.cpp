// Event lists longer than the engine's pending list: what ends notes is never lost. And the
// controllers drive exactly the parameters whose descriptors name them.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

// Hands one list of MIDI events to the instance, as a host does.
void sendList(SynthEffect& synth, const std::vector<MidiAt>& events) {
    std::vector<vst::VstMidiEvent> midi(events.size());
    std::vector<unsigned char> storage(sizeof(vst::VstEvents) + events.size() * sizeof(void*));
    auto* list = reinterpret_cast<vst::VstEvents*>(storage.data());
    list->numEvents = int32_t(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        midi[i].type = vst::kVstMidiType;
        midi[i].byteSize = 24;
        midi[i].deltaFrames = int32_t(events[i].frame);
        midi[i].midiData[0] = char(events[i].status);
        midi[i].midiData[1] = char(events[i].d1);
        midi[i].midiData[2] = char(events[i].d2);
        list->events[i] = reinterpret_cast<vst::VstEvent*>(&midi[i]);
    }
    synth.processEvents(list);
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
        hostRecord().automated.clear();
        sendList(*synth, {controller(0, cc, 64)});
        std::multiset<int> driven;
        for (const auto& [index, value] : hostRecord().automated)
            if (index >= kGlobalFirst) driven.insert(index);
        EXPECT_EQ(driven, expected) << "controller " << cc;
    }
}

}  // namespace
}  // namespace velmora::test
