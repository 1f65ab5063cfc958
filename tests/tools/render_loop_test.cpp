// The render loop driving the probe plug-in in this process: where each event lands, what
// the transport reports block by block, program changes, and the tail. The probe writes what
// it is told into its outputs (see probe_plugin.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "host/plugin.h"
#include "tests/tools/test_support.h"
#include "tools/midi/song.h"
#include "tools/render/render_loop.h"
#include "tools/render/schedule.h"
#include "tools/render/tail_gate.h"

namespace {

using namespace toolstest;
using velmora::midi::Event;
using namespace velmora::render;

class MemorySink final : public FrameSink {
public:
    explicit MemorySink(int channels) : channels_(channels) {}
    void write(std::span<const float> samples) override { samples_.insert(samples_.end(), samples.begin(), samples.end()); }
    int channels() const override { return channels_; }

    int64_t frames() const { return int64_t(samples_.size()) / channels_; }
    float at(int64_t frame, int channel) const { return samples_[std::size_t(frame * channels_ + channel)]; }

private:
    int channels_;
    std::vector<float> samples_;
};

struct Render {
    MemorySink sink{3};
    RenderOutcome outcome;
    std::vector<int> programs;  // program changes carried out
};

Render renderProbe(const velmora::midi::File& file, int blockSize, double tail = 0.0, int rate = 44100) {
    vsthost::Plugin plugin;
    EXPECT_TRUE(plugin.load(PROBE_PLUGIN_PATH)) << plugin.error();
    plugin.start(rate, blockSize);
    const velmora::midi::Song song(file);
    const Schedule schedule = buildSchedule(song, rate, true);
    RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSize = blockSize;
    settings.maxTailSeconds = tail;
    Render render;
    RenderHooks hooks;
    hooks.changeProgram = [&](int program) {
        render.programs.push_back(program);
        plugin.setProgram(program);
    };
    render.outcome = renderSong(plugin, song, schedule, settings, render.sink, hooks);
    return render;
}

// output 1 of the probe at an event: status + data1 / 128 + data2 / 16384.
float eventValue(int status, int data1, int data2) { return float(status + data1 / 128.0 + data2 / 16384.0); }

TEST(RenderLoop, EventsLandOnTheirSampleWhateverTheBlockSize) {
    // Ticks at 120 BPM and 44100 Hz: 480 ticks are 22050 frames.
    const velmora::midi::File file =
        songWith({noteOn(1, 60, 99), Event::channel(480, 0xb3, 74, 20), Event::channel(481, 0xe0, 0, 64),
                  Event::channel(960, 0xd1, 77), Event::channel(961, 0xa2, 60, 33), noteOff(1000, 60)},
                 {}, 1920);
    const std::pair<int64_t, float> expected[] = {
        {46, eventValue(0x90, 60, 99)},    {22050, eventValue(0xb3, 74, 20)}, {22096, eventValue(0xe0, 0, 64)},
        {44100, eventValue(0xd1, 77, 0)},  {44146, eventValue(0xa2, 60, 33)}, {45938, eventValue(0x80, 60, 0)},
    };
    for (int block : {1, 64, 100, 512, 4096}) {
        SCOPED_TRACE("block " + std::to_string(block));
        const Render r = renderProbe(file, block);
        ASSERT_EQ(r.sink.frames(), 88200);
        std::vector<std::pair<int64_t, float>> seen;
        for (int64_t f = 0; f < r.sink.frames(); ++f)
            if (r.sink.at(f, 1) != 0.0f) seen.emplace_back(f, r.sink.at(f, 1));
        const std::vector<std::pair<int64_t, float>> want(std::begin(expected), std::end(expected));
        EXPECT_EQ(seen, want);
    }
}

TEST(RenderLoop, TheTransportFollowsTheTempoMapFromTheSampleWhereItChanges) {
    // 120 BPM for two beats (one second), then 60 BPM for one (to 2 s), then 240 BPM.
    const velmora::midi::File file =
        songWith({noteOn(0, 60), noteOff(1900, 60)}, {Event::tempo(960, 1000000), Event::tempo(1440, 250000)}, 1920);
    for (int block : {100, 4096}) {
        SCOPED_TRACE("block " + std::to_string(block));
        const Render r = renderProbe(file, block);
        ASSERT_EQ(r.sink.frames(), 2 * 44100 + 44100 / 4);
        for (int64_t f = 0; f < r.sink.frames(); ++f) {
            const float want = f < 44100 ? 0.12f : f < 2 * 44100 ? 0.06f : 0.24f;
            ASSERT_FLOAT_EQ(r.sink.at(f, 0), want) << "frame " << f;  // negative would mean an inconsistent transport
        }
    }
}

TEST(RenderLoop, ProgramChangesTakeEffectAtTheirSample) {
    const velmora::midi::File file =
        songWith({Event::channel(0, 0xc0, 2), noteOn(10, 60), Event::channel(480, 0xc5, 1), noteOn(480, 62),
                  Event::channel(600, 0xc0, 9)},
                 {}, 960);
    const Render r = renderProbe(file, 512);
    EXPECT_EQ(r.programs, (std::vector<int>{2, 1, 9}));
    EXPECT_FLOAT_EQ(r.sink.at(0, 0), 2.12f);
    EXPECT_FLOAT_EQ(r.sink.at(22049, 0), 2.12f);
    EXPECT_FLOAT_EQ(r.sink.at(22050, 0), 1.12f);
    EXPECT_FLOAT_EQ(r.sink.at(22050, 1), eventValue(0x90, 62, 100));  // the note plays after the change
    EXPECT_FLOAT_EQ(r.sink.at(44099, 0), 1.12f);  // the probe keeps its program for a number it lacks
}

TEST(RenderLoop, TailRunsOnWhileTheSoundLasts) {
    // The probe never falls silent, so the tail runs to its end, which it reports.
    const velmora::midi::File file = songWith({noteOn(0, 60), noteOff(480, 60)}, {}, 480);
    const Render r = renderProbe(file, 512, 0.25);
    EXPECT_EQ(r.sink.frames(), 22050 + 11025);
    EXPECT_TRUE(r.outcome.tailCut);
    const Render none = renderProbe(file, 512, 0.0);
    EXPECT_EQ(none.sink.frames(), 22050);
    EXPECT_FALSE(none.outcome.tailCut);
}

TEST(TailGate, HoldsSilenceBackUntilSoundFollows) {
    MemorySink sink(2);
    TailGate gate(sink, 0.01f);
    gate.pass(std::vector<float>{0, 0, 0.5f, 0});               // the song itself, silence included
    gate.offer(std::vector<float>{0.2f, 0, 0, 0.005f, 0, 0});   // sound, then two silent frames
    EXPECT_EQ(sink.frames(), 3);
    EXPECT_EQ(gate.heldFrames(), 2);
    gate.offer(std::vector<float>{0, 0, 0, -0.3f, 0, 0});       // sound again: the held frames go out first
    EXPECT_EQ(sink.frames(), 7);
    EXPECT_FLOAT_EQ(sink.at(6, 1), -0.3f);
    EXPECT_EQ(gate.heldFrames(), 1);
    EXPECT_EQ(gate.writtenFrames(), 7);
}

}  // namespace
