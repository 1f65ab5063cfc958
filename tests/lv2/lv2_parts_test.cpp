// The wrapper's translations of LV2 data: the event input's MIDI into the plug-in object's
// event list, time:Position into its time info, and which parameters are ports.
#include <gtest/gtest.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/state/state.h>
#include <lv2/time/time.h>

#include <cmath>
#include <functional>

#include <vector>

#include "core/params/catalogue/global_catalogue.h"
#include "core/params/catalogue/layout.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/params/modules/filter_module.h"
#include "core/params/modules/global_module.h"
#include "core/params/modules/modulation_module.h"
#include "core/params/modules/signal_module.h"
#include "core/params/programs/program_bank.h"
#include "core/lv2/midi_events.h"
#include "core/lv2/midi_out.h"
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

// The whole number a whole-number port shows is the one the parameter's module plays, for
// every port value (which comes back as the value of exactly that number) and for stored
// values between the steps, as factory programs and hosts hold them.
TEST(Lv2Ports, WholeNumberPortsShowWhatTheModulesPlay) {
    std::vector<ParamDesc> all(kNumParams);
    describeAllParams(all.data());
    PortMap map;
    buildPortMap(all.data(), map);
    SignalModule signal(0);
    FilterModule filter(0);
    ModulationModule modulation(0);
    GlobalModule global;
    using namespace rowlocal;
    // A parameter's module, its local index and what the module made of its value.
    struct Reading {
        ParamModule* module;
        int local;
        std::function<int()> played;
    };
    auto reading = [&](int index) -> Reading {
        const int g = index - kGlobalFirst;
        if (index == rowParamIndex(0, kSignalType)) return {&signal, 0, [&] { return int(signal.signalType); }};
        if (index == rowParamIndex(0, kFilterType)) return {&filter, 0, [&] { return int(filter.filterType); }};
        if (index == rowParamIndex(0, kModSourceFirst + 1))
            return {&modulation, 4 + 1, [&] { return int(modulation.slotSource[1]); }};
        if (index == rowParamIndex(0, kModDestFirst + 2))
            return {&modulation, 8 + 2, [&] { return int(modulation.slotDestination[2]); }};
        if (g == globallocal::kPitchBendRange)
            return {&global, g, [&] { return int(std::lround(global.bendScale * 8192)); }};
        if (g == globallocal::kUserCc) return {&global, g, [&] { return int(global.userController); }};
        return {nullptr, 0, nullptr};
    };
    const int indices[] = {rowParamIndex(0, kSignalType), rowParamIndex(0, kFilterType),
                           rowParamIndex(0, kModSourceFirst + 1), rowParamIndex(0, kModDestFirst + 2),
                           kGlobalFirst + globallocal::kPitchBendRange, kGlobalFirst + globallocal::kUserCc};
    for (int index : indices) {
        const int port = map.portOf[index];
        ASSERT_GE(port, 0) << index;
        const PortScale& s = map.scale[size_t(port)];
        ASSERT_TRUE(s.whole) << index;
        Reading r = reading(index);
        auto play = [&](float value) {
            r.module->values[r.local] = value;
            r.module->onChange(r.local);
            return r.played();
        };
        for (int k = s.first; k <= s.last; ++k) {
            const float value = s.fromPort(float(k));
            EXPECT_EQ(s.toPort(value), float(k)) << all[size_t(index)].name << " " << k;
            EXPECT_EQ(play(value), k) << all[size_t(index)].name << " " << k;
            EXPECT_EQ(s.fromPort(float(k) + 0.3f), value) << "a port between steps: the nearest";
        }
        // Between the steps: what the module plays, within the port's range.
        for (float step : {0.25f, 0.5f, 0.75f, 0.33f})
            for (float off : {-0.00002f, 0.00001f, 0.00004f}) {
                const float value = index >= kRowFirst && all[size_t(index)].kind == kOptionMenu
                                        ? step * 10 + off
                                        : step + off;
                const int played = play(value);
                if (played >= s.first && played <= s.last)
                    EXPECT_EQ(s.toPort(value), float(played)) << all[size_t(index)].name << " " << value;
            }
    }
}

// Every factory program shows whole numbers on every whole-number port; switches are 0 or 1
// and come back on above 0, as a toggled port reads.
TEST(Lv2Ports, FactoryProgramsShowWholeNumbers) {
    std::vector<ParamDesc> all(kNumParams);
    describeAllParams(all.data());
    PortMap map;
    buildPortMap(all.data(), map);
    static ProgramRecord bank[kNumPrograms];
    for (ProgramRecord& r : bank) r.setNew();
    initFactoryPrograms(bank);
    int whole = 0;
    for (int k = 0; k < map.count; ++k) {
        const PortScale& s = map.scale[size_t(k)];
        const ParamDesc& d = all[size_t(map.param[k])];
        EXPECT_EQ(s.whole, d.kind == kOnOffButton || d.kind == kOptionMenu || d.kind == kValueBox ||
                               entryCount(map.param[k], d) > 0)
            << d.name;
        if (!s.whole) continue;
        ++whole;
        for (const ProgramRecord& r : bank) {
            const float v = s.toPort(r.valueOf(map.param[k]));
            EXPECT_EQ(v, std::floor(v)) << r.name << " " << d.name;
            EXPECT_GE(v, float(s.first));
            EXPECT_LE(v, float(s.last));
        }
        if (s.toggle) {
            EXPECT_EQ(s.fromPort(0.0f), 0.0f);
            EXPECT_EQ(s.fromPort(0.2f), 1.0f);
            EXPECT_EQ(s.toPort(1.00001f), 1.0f);
        }
    }
    EXPECT_GT(whole, 3 * (1 + 1 + 8 + 4));  // per row at least the types, the menus and the switches
}

// The output port's sequence: the editor's messages at frame 0 in the order sent, then the
// state's change; what does not fit waits for the next run, and without a port nothing is lost.
TEST(Lv2MidiOut, MessagesThenTheStateChangeAsRoomAllows) {
    lv2test::UridTable u;
    const MidiOutUrids urids = mapUrids(u.mapFeature()).out;
    std::vector<uint64_t> buffer(64);
    auto* port = reinterpret_cast<LV2_Atom_Sequence*>(buffer.data());
    struct Out {
        std::vector<std::vector<uint8_t>> midi;
        int changes = 0;
    };
    auto read = [&] {
        Out out;
        EXPECT_EQ(port->atom.type, urids.atomSequence);
        LV2_ATOM_SEQUENCE_FOREACH(port, ev) {
            EXPECT_EQ(ev->time.frames, 0);
            const auto* body = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&ev->body));
            if (ev->body.type == urids.midiEvent) out.midi.emplace_back(body, body + ev->body.size);
            if (ev->body.type == urids.atomObject &&
                reinterpret_cast<const LV2_Atom_Object*>(&ev->body)->body.otype == urids.stateChanged)
                ++out.changes;
        }
        return out;
    };
    auto give = [&](uint32_t room) {
        port->atom.type = 0;
        port->atom.size = room;
    };

    MidiOut out;
    out.write(nullptr, urids);  // not connected: everything waits
    EXPECT_TRUE(out.send(0x90, 60, 127));
    EXPECT_TRUE(out.send(0xC0, 5, 0));
    out.stateChanged();
    EXPECT_TRUE(out.send(0xB0, 7, 64));
    out.write(nullptr, urids);

    // Room for the header and two events (16 bytes of head, the message padded to 8).
    give(sizeof(LV2_Atom_Sequence_Body) + 2 * 24);
    out.write(port, urids);
    Out first = read();
    ASSERT_EQ(first.midi.size(), 2u);
    EXPECT_EQ(first.midi[0], (std::vector<uint8_t>{0x90, 60, 127}));
    EXPECT_EQ(first.midi[1], (std::vector<uint8_t>{0xC0, 5})) << "a program change is two bytes";
    EXPECT_EQ(first.changes, 0);

    give(uint32_t(buffer.size() * 8 - sizeof(LV2_Atom)));
    out.write(port, urids);
    Out second = read();
    ASSERT_EQ(second.midi.size(), 1u);
    EXPECT_EQ(second.midi[0], (std::vector<uint8_t>{0xB0, 7, 64}));
    EXPECT_EQ(second.changes, 1);

    // Nothing waiting: an empty sequence, every run.
    give(uint32_t(buffer.size() * 8 - sizeof(LV2_Atom)));
    out.write(port, urids);
    EXPECT_EQ(port->atom.size, sizeof(LV2_Atom_Sequence_Body));
    Out third = read();
    EXPECT_TRUE(third.midi.empty());
    EXPECT_EQ(third.changes, 0);

    // A full queue drops what comes after, and hands over all it took.
    for (uint32_t i = 0; i < MidiOut::kCapacity; ++i) EXPECT_TRUE(out.send(0x90, uint8_t(i & 0x7F), 1));
    EXPECT_FALSE(out.send(0x90, 1, 1));
    size_t got = 0;
    while (got < MidiOut::kCapacity) {
        give(uint32_t(buffer.size() * 8 - sizeof(LV2_Atom)));
        out.write(port, urids);
        Out part = read();
        ASSERT_FALSE(part.midi.empty());
        for (const auto& m : part.midi) EXPECT_EQ(m[1], (got++) & 0x7F);
    }
    EXPECT_EQ(got, size_t(MidiOut::kCapacity));
}

}  // namespace
}  // namespace velmora::lv2
