// The hold pedal: with the choice on, controller 64 at 64 or above holds every note-off until
// it goes up, and drives no parameter; with it off, controller 64 is the factory map's.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

class HoldPedalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sineRow(0);
    }
    void choose(bool hold) {
        ControllerMap map = synth->instrument.factoryControllers();
        map.holdPedal = hold;
        synth->engine().setControllers(map);
    }
    // Whether each voice still sounds as held (not ending), in list order.
    std::vector<bool> held() {
        std::vector<bool> out;
        for (int i = 0; i < voiceCount(); ++i) out.push_back(!voice(i).isEnding());
        return out;
    }
};

MidiAt pedal(int64_t frame, bool down) { return controller(frame, 64, down ? 127 : 0); }

TEST_F(HoldPedalTest, HoldsNoteOffsUntilThePedalGoesUp) {
    struct Case {
        const char* what;
        std::vector<MidiAt> events;
        std::vector<bool> heldAfter;  // once the events are played
        std::vector<bool> afterUp;    // once the pedal has gone up too
    };
    std::vector<MidiAt> nine = {pedal(0, true)};
    for (int n = 0; n < 10; ++n) nine.push_back(noteOn(1, 60 + n));
    for (int n = 0; n < 10; ++n) nine.push_back(noteOff(2, 60 + n));
    const std::vector<Case> cases = {
        {"pedal before the note-on", {pedal(0, true), noteOn(1, 60), noteOff(2, 60)}, {true}, {false}},
        {"pedal between note-on and note-off", {noteOn(0, 60), pedal(1, true), noteOff(2, 60)}, {true}, {false}},
        {"pedal after the note-off", {noteOn(0, 60), noteOff(1, 60), pedal(2, true)}, {false}, {false}},
        {"a held note struck again plays a new voice; its note-off is held too",
         {pedal(0, true), noteOn(1, 60), noteOff(2, 60), noteOn(3, 60), noteOff(4, 60)}, {true, true}, {false, false}},
        {"the key still down when the pedal goes up keeps sounding",
         {pedal(0, true), noteOn(1, 60), noteOff(2, 60), noteOn(3, 60)}, {true, true}, {false, true}},
        {"all notes off ends held notes with the pedal down",
         {pedal(0, true), noteOn(1, 60), noteOff(2, 60), controller(3, 123, 0)}, {false}, {false}},
        {"a pedal at 63 is up", {controller(0, 64, 63), noteOn(1, 60), noteOff(2, 60)}, {false}, {false}},
        {"nine voices held past the pedal (the tenth note is not taken)", nine, std::vector<bool>(9, true),
         std::vector<bool>(9, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        choose(true);
        render(*synth, c.events, 256);
        EXPECT_EQ(held(), c.heldAfter);
        render(*synth, {pedal(0, false)}, 256);
        EXPECT_EQ(held(), c.afterUp);
    }
}

TEST_F(HoldPedalTest, ThePedalDrivesItsFactoryParameterOnlyWhileTheChoiceIsOff) {
    int driven = -1;
    for (int index = kGlobalFirst; index < kNumParams && driven < 0; ++index)
        if (synth->instrument.controllerOf(index) == 64) driven = index;
    ASSERT_GE(driven, 0);
    auto drove = [&] {
        for (auto [index, value] : synth->automated)
            if (index == driven) return true;
        return false;
    };
    choose(true);
    synth->automated.clear();
    render(*synth, {pedal(0, true), noteOn(1, 60), noteOff(2, 60)}, 256);
    EXPECT_FALSE(drove());
    ASSERT_EQ(held(), std::vector<bool>{true});
    // Switched off with the pedal down: what it held lets go, and 64 is the parameter's again.
    choose(false);
    render(*synth, {}, 256);
    EXPECT_EQ(held(), std::vector<bool>{false});
    render(*synth, {pedal(0, true), noteOn(1, 62), noteOff(2, 62)}, 256);
    EXPECT_TRUE(drove());
    EXPECT_TRUE(voice(voiceCount() - 1).isEnding());
}

// The release of the pedal at the end of a host list longer than one call still ends the
// notes it held.
TEST_F(HoldPedalTest, APedalReleaseInTheTailOfALongListEndsHeldNotes) {
    choose(true);
    render(*synth, {pedal(0, true), noteOn(1, 60), noteOff(2, 60)}, 256);
    std::vector<MidiEvent> flood(MidiInput::kMaxEventsPerCall + 10, MidiEvent{0, {0xB0, 1, 5}});
    flood.back() = MidiEvent{5, {0xB0, 64, 0}};
    synth->engine().processEvents(flood.data(), MidiInput::kMaxEventsPerCall);
    synth->engine().processNoteEnds(flood.data() + MidiInput::kMaxEventsPerCall, 10);
    EXPECT_EQ(held(), std::vector<bool>{false});
}

}  // namespace
}  // namespace velmora::test
