// The wrapper's translations of LV2 data: the event input's MIDI into the plug-in object's
// event list, time:Position into its time info, and which parameters are ports.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/midi/midi.h>
#include <lv2/time/time.h>

#include <vector>

#include "core/params/catalogue/layout.h"
#include "core/lv2/midi_events.h"
#include "core/lv2/port_map.h"
#include "core/lv2/time_position.h"
#include "core/lv2/urids.h"
#include "tests/lv2/lilv_host.h"

namespace velmora::lv2 {
namespace {

// An atom sequence built with the forge, as a host fills the event input.
class Sequence {
public:
    explicit Sequence(lv2test::UridTable& u) : urids_(u) {
        lv2_atom_forge_init(&forge_, u.mapFeature());
        buffer_.assign(16384, 0);
        lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(buffer_.data()), buffer_.size() * 8);
        lv2_atom_forge_sequence_head(&forge_, &frame_, 0);
    }
    void midi(int64_t frame, std::vector<uint8_t> bytes) {
        lv2_atom_forge_frame_time(&forge_, frame);
        lv2_atom_forge_atom(&forge_, uint32_t(bytes.size()), urids_.map(LV2_MIDI__MidiEvent));
        lv2_atom_forge_write(&forge_, bytes.data(), uint32_t(bytes.size()));
    }
    // A position: bar and beat within it, tempo, speed; frame counted from the start.
    void position(int64_t at, double bpm, double speed, int64_t frame, int64_t bar, float beat) {
        lv2_atom_forge_frame_time(&forge_, at);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object(&forge_, &object, 0, urids_.map(LV2_TIME__Position));
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__beatsPerMinute));
        lv2_atom_forge_float(&forge_, float(bpm));
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__speed));
        lv2_atom_forge_float(&forge_, float(speed));
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__frame));
        lv2_atom_forge_long(&forge_, frame);
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__bar));
        lv2_atom_forge_long(&forge_, bar);
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__barBeat));
        lv2_atom_forge_float(&forge_, beat);
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__beatsPerBar));
        lv2_atom_forge_float(&forge_, 3.0f);
        lv2_atom_forge_key(&forge_, urids_.map(LV2_TIME__beatUnit));
        lv2_atom_forge_int(&forge_, 8);
        lv2_atom_forge_pop(&forge_, &object);
    }
    const LV2_Atom_Sequence* get() const { return reinterpret_cast<const LV2_Atom_Sequence*>(buffer_.data()); }

private:
    lv2test::UridTable& urids_;
    LV2_Atom_Forge forge_;
    LV2_Atom_Forge_Frame frame_;
    std::vector<uint64_t> buffer_;
};

TEST(Lv2Midi, ShortMessagesPassAtTheirFramesAndTheRestIsDropped) {
    lv2test::UridTable u;
    Sequence seq(u);
    seq.midi(0, {0x90, 60, 100});              // note on
    seq.midi(5, {0xF0, 0x7E, 0x7F, 0xF7});     // system exclusive: dropped
    seq.midi(7, {0xC2, 5});                    // program change, two bytes
    seq.midi(9, {60, 100});                    // running status, no status byte: dropped
    seq.midi(11, {0xF8});                      // clock, one byte
    seq.midi(511, {0x80, 60, 0});
    seq.position(3, 120, 1, 0, 0, 0);          // not MIDI
    MidiBlock block;
    EXPECT_FALSE(midiFromSequence(seq.get(), u.map(LV2_MIDI__MidiEvent), block));
    ASSERT_EQ(block.count, 4);
    const struct {
        int frame;
        std::vector<uint8_t> bytes;
    } expected[] = {{0, {0x90, 60, 100}}, {7, {0xC2, 5, 0}}, {11, {0xF8, 0, 0}}, {511, {0x80, 60, 0}}};
    for (int i = 0; i < 4; ++i) {
        const MidiEvent& e = block.events[i];
        EXPECT_EQ(e.frame, expected[i].frame);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(e.bytes[b], expected[i].bytes[size_t(b)]) << i << " " << b;
    }
    midiFromSequence(nullptr, u.map(LV2_MIDI__MidiEvent), block);
    EXPECT_EQ(block.count, 0);
}

// A sequence longer than a block is read in blocks: each says whether more remain, and the
// next starts where the last ended.
TEST(Lv2Midi, ALongSequenceIsReadBlockByBlock) {
    lv2test::UridTable u;
    Sequence seq(u);
    for (int i = 0; i < MidiBlock::kCapacity + 10; ++i) seq.midi(i / 16, {0x90, uint8_t(i & 0x7F), 1});
    MidiBlock block;
    EXPECT_TRUE(midiFromSequence(seq.get(), u.map(LV2_MIDI__MidiEvent), block));
    ASSERT_EQ(block.count, MidiBlock::kCapacity);
    EXPECT_EQ(block.events[MidiBlock::kCapacity - 1].bytes[1], (MidiBlock::kCapacity - 1) & 0x7F);
    EXPECT_FALSE(midiFromSequence(seq.get(), u.map(LV2_MIDI__MidiEvent), block, MidiBlock::kCapacity));
    ASSERT_EQ(block.count, 10);
    EXPECT_EQ(block.events[0].bytes[1], MidiBlock::kCapacity & 0x7F);
}

TEST(Lv2Time, PositionsGiveTempoQuarterNotesAndTransport) {
    lv2test::UridTable u;
    const TimeUrids urids = mapUrids(u.mapFeature()).time;
    TimePosition time;
    time.setSampleRate(48000);
    EXPECT_FALSE(time.info().flags & vst::kVstTempoValid) << "a tempo before the host said one";

    // Bar 2 (counted from 0), beat 1.5 of 3/8 at 90 bpm, rolling: 2 * 3 + 1.5 eighths = 3.75 quarters.
    Sequence seq(u);
    seq.position(0, 90, 1, 96000, 2, 1.5f);
    time.read(seq.get(), urids);
    const vst::VstTimeInfo& info = time.info();
    EXPECT_TRUE(info.flags & vst::kVstTempoValid);
    EXPECT_TRUE(info.flags & vst::kVstTransportPlaying);
    EXPECT_TRUE(info.flags & vst::kVstTransportChanged);
    EXPECT_DOUBLE_EQ(info.tempo, 90);
    EXPECT_DOUBLE_EQ(info.samplePos, 96000);
    EXPECT_DOUBLE_EQ(info.ppqPos, 3.75);
    EXPECT_DOUBLE_EQ(info.barStartPos, 3.0);
    EXPECT_EQ(info.timeSigNumerator, 3);
    EXPECT_EQ(info.timeSigDenominator, 8);

    // A block later the transport has moved on: 24000 frames at 90 bpm are 0.75 quarters.
    time.advance(24000);
    EXPECT_DOUBLE_EQ(info.samplePos, 120000);
    EXPECT_DOUBLE_EQ(info.ppqPos, 4.5);
    EXPECT_FALSE(info.flags & vst::kVstTransportChanged);

    // Stopped: the position stays, the tempo is still known.
    Sequence stop(u);
    stop.position(0, 90, 0, 120000, 3, 0.0f);
    time.read(stop.get(), urids);
    time.advance(512);
    EXPECT_FALSE(info.flags & vst::kVstTransportPlaying);
    EXPECT_DOUBLE_EQ(info.samplePos, 120000);
    EXPECT_TRUE(info.flags & vst::kVstTempoValid);
}

TEST(Lv2Ports, AudibleRowControlsFirstThenGlobalsAndNoKeys) {
    std::vector<ParamDesc> all(kNumParams);
    describeAllParams(all.data());
    PortMap map;
    buildPortMap(all.data(), map);
    ASSERT_GT(map.count, 0);
    int lastRow = -1;
    bool globals = false;
    for (int k = 0; k < map.count; ++k) {
        const int index = map.param[k];
        const ParamLocation where = locateParam(index);
        EXPECT_NE(where.module, ModuleClass::Keyboard);
        EXPECT_NE(all[size_t(index)].kind, kHiddenValue);
        EXPECT_EQ(map.portOf[index], k);
        if (where.module == ModuleClass::Global) {
            globals = true;
        } else {
            EXPECT_FALSE(globals) << "a row control after the globals";
            if (k > 0) EXPECT_GT(index, map.param[k - 1]) << "row controls out of order";
            lastRow = where.row;
        }
    }
    EXPECT_TRUE(globals);
    EXPECT_EQ(lastRow, 2);
    // A falling display range: port 3000 ms is value 0, port 1 ms value 1.
    const int attack = kRowFirst + 554;
    const PortScale s = map.scale[map.portOf[attack]];
    EXPECT_FLOAT_EQ(s.toPort(0.0f), 3000.0f);
    EXPECT_FLOAT_EQ(s.toPort(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(s.fromPort(s.toPort(0.25f)), 0.25f);
    EXPECT_EQ(map.portOf[kGlobalFirst + 4], -1) << "view help opens the manual: not a port";
}

}  // namespace
}  // namespace velmora::lv2
