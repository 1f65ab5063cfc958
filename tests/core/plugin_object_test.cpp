// The plug-in object around the instrument: the host's event lists and time information turned
// into the engine's own, note learning, and an instance without an editor.
#include <gtest/gtest.h>

#include "core/params/catalogue/row_catalogue.h"
#include "tests/support/render_helpers.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

class PluginObjectTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        synth->setProgram(10);  // a new program: every row off
    }
    void set(int row, int local, float value) { synth->setParameter(rowParamIndex(row, local), value); }
};

// One host list of this many events (frames within one block).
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

// A host list longer than the engine takes in one call reaches it in parts: a note-off at the
// end of 10000 controllers (and other event types among them) still ends the note.
TEST_F(PluginObjectTest, TheEndOfALongHostListStillEndsTheNote) {
    set(0, kSignalType, 0.5f);
    set(0, kSustain, 1.0f);
    render(*synth, {noteOn(0, 60)}, 512);
    ASSERT_EQ(synth->engine().voices().count, 1);
    std::vector<MidiAt> flood;
    for (int i = 0; i < 10000; ++i) flood.push_back(controller(i % 256, 1, i % 128));
    flood.push_back(noteOff(100, 60));
    sendList(*synth, flood);
    render(*synth, {}, 44100);
    EXPECT_EQ(synth->engine().voices().count, 0);
}

// The host's tempo reaches the synchronised envelopes only when its time information says it
// is valid.
TEST_F(PluginObjectTest, TheHostsTempoIsReadWhenItsFlagSaysSo) {
    set(0, kDecay, 0.5f);
    set(0, kSustain, 0.25f);
    set(0, kSynchronize, 1.0f);
    struct Case {
        bool answer;
        int32_t flags;
        double tempo, expected;
    };
    const Case cases[] = {{true, vst::kVstTempoValid, 120, 120},
                          {true, vst::kVstTempoValid | vst::kVstPpqPosValid | vst::kVstTransportPlaying, 90, 90},
                          {true, 0, 240, 90},
                          {false, vst::kVstTempoValid, 200, 90}};
    for (const Case& c : cases) {
        hostRecord().timeInfoOn = c.answer;
        hostRecord().time.flags = c.flags;
        hostRecord().time.tempo = c.tempo;
        synth->processEvents(nullptr);
        EXPECT_EQ(synth->timing().hostTempo, c.expected) << c.tempo;
    }
}

// Without an editor the instance sounds exactly as with one: every change runs as the editor
// runs it, routing rebuilds included.
TEST(PluginObject, AnInstanceWithoutAnEditorSoundsAsOneWithAnEditor) {
    FakeServices services;
    const std::vector<MidiAt> notes = {noteOn(0, 48), noteOn(100, 55), noteOn(300, 64), noteOff(20000, 48),
                                       noteOff(20000, 55), noteOff(20000, 64)};
    for (int program = 0; program < 4; ++program) {
        SCOPED_TRACE(program);
        SynthEffect with(recordingHost, services, &SynthEditor::make), without(recordingHost, services);
        ASSERT_NE(with.editor(), nullptr);
        ASSERT_EQ(without.editor(), nullptr);
        with.setProgram(program);
        without.setProgram(program);
        // A change that asks for a new routing: row 2's filter switched on.
        with.setParameter(rowParamIndex(1, kFilterType), 0.34f);
        without.setParameter(rowParamIndex(1, kFilterType), 0.34f);
        with.setParameter(rowParamIndex(1, kChain), 1.0f);
        without.setParameter(rowParamIndex(1, kChain), 1.0f);
        const Stereo a = render(with, notes, 30000), b = render(without, notes, 30000);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
    }
}

TEST_F(PluginObjectTest, ArmedMarkersLearnTheNextNote) {
    set(0, kNoteRangeLower, 1.0f);
    set(2, kTranspose, 1.0f);
    EXPECT_TRUE(synth->noteLearnFlag);
    render(*synth, {noteOn(0, 48)}, 64);
    EXPECT_FALSE(synth->noteLearnFlag);
    EXPECT_EQ(synth->signal(0).keyRangeLower, 48);
    EXPECT_EQ(synth->signal(2).transposeNote, 48);
    EXPECT_EQ(synth->getParameter(rowParamIndex(0, kKeyLow)), 48.0f);
    EXPECT_EQ(synth->descriptor(rowParamIndex(2, kTranspose))->minimum, 48);
    EXPECT_EQ(synth->getParameter(rowParamIndex(0, kNoteRangeLower)), 0.0f);  // switched itself off
    EXPECT_EQ(synth->getParameter(rowParamIndex(2, kTranspose)), 0.0f);
    EXPECT_EQ(synth->infoParam, rowParamIndex(2, kTranspose));  // the last one names the info line
    // The learned mapping travels with the program.
    synth->setProgram(11);
    synth->setProgram(10);
    EXPECT_EQ(synth->signal(2).transposeNote, 48);
}

}  // namespace
}  // namespace velmora::test
