// velmora --no-gui on a JACK server of the test's own: what it connects to, notes from a JACK
// MIDI client against velmora-render of the same notes, and its state across a quit, a
// SIGTERM mid-play, a damaged file and a server that goes away and comes back.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "tests/standalone/child_process.h"
#include "tests/standalone/jack_rig.h"
#include "tests/support/signal_measures.h"
#include "tests/tools/test_support.h"
#include "tools/midi/smf_writer.h"

namespace {

using namespace standalonetest;
using velmora::test::rms;
using velmora::test::zeroCrossingHz;

constexpr size_t kStateSize = 230112;  // the bank chunk: header and 33 programs

// The bank chunk's current program, or -1 when the file is no bank chunk.
int savedProgram(const std::string& path) {
    const std::string bytes = readText(path);
    if (bytes.size() != kStateSize || bytes.compare(0, 4, "VLMC") != 0) return -1;
    int32_t current = 0;
    std::memcpy(&current, bytes.data() + 28, 4);
    return current;
}

// The lag from 40 to 400 frames at which the signal is most like itself: its period.
int strongestPeriod(const std::vector<float>& x, size_t from, size_t length) {
    int best = 0;
    double bestScore = -1;
    for (int lag = 40; lag <= 400; ++lag) {
        double score = 0;
        for (size_t i = from; i < from + length; ++i) score += double(x[i]) * x[i + size_t(lag)];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

class StandaloneJackTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = "velmora-test-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(jack_.start(server_, temp_ / "jackd")) << readText(temp_ / "jackd.err");
    }

    // velmora with these arguments on the test's server and config folder.
    void startVelmora(ChildProcess& p, std::vector<std::string> arguments, const std::string& name = "run") {
        arguments.insert(arguments.begin(), "--no-gui");
        ASSERT_TRUE(p.start(VELMORA_PATH, arguments, env(), temp_ / name));
    }

    std::vector<std::string> env() const {
        return {"JACK_DEFAULT_SERVER=" + server_, "XDG_CONFIG_HOME=" + temp_ / "config", "DISPLAY="};
    }

    bool portsAppear(JackPeer& peer, const std::string& client = "Velmora") {
        return waitFor([&] { return peer.portsOf(client).size() == 3; });
    }

    // The client's ports are there and it runs.
    bool playing(JackPeer& peer, ChildProcess& p) {
        return portsAppear(peer) && waitFor([&] { return p.out().find("playing through JACK") != std::string::npos; });
    }

    std::string statePath() const { return temp_ / "config/velmora/standalone.state"; }

    toolstest::TempFolder temp_;
    std::string server_;
    JackServer jack_;
};

TEST_F(StandaloneJackTest, ConnectsToPlaybackUnlessToldNot) {
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    ChildProcess connected, apart;
    startVelmora(connected, {});
    startVelmora(apart, {"--no-connect", "--client-name", "Other"}, "apart");
    ASSERT_TRUE(portsAppear(peer));
    ASSERT_TRUE(portsAppear(peer, "Other"));
    // Said once the client runs and its ports are connected.
    for (ChildProcess* p : {&connected, &apart})
        EXPECT_TRUE(waitFor([&] { return p->out().find("playing through JACK at 48000 Hz, 256 frames") != std::string::npos; }))
            << p->out();
    // jack_lsp -c: each port, then the ports it is connected to, indented.
    ChildProcess lsp;
    ASSERT_TRUE(lsp.start("/usr/bin/jack_lsp", {"-c"}, env(), temp_ / "lsp"));
    lsp.wait();
    std::map<std::string, std::vector<std::string>> connections;
    std::istringstream lines(lsp.out());
    std::string port;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("   ", 0) == 0) connections[port].push_back(line.substr(3));
        else connections[port = line];
    }
    using Ports = std::vector<std::string>;
    EXPECT_EQ(connections["Velmora:out_left"], Ports{"system:playback_1"}) << lsp.out();
    EXPECT_EQ(connections["Velmora:out_right"], Ports{"system:playback_2"}) << lsp.out();
    for (const char* name : {"Other:out_left", "Other:out_right", "Other:midi_in"}) {
        ASSERT_EQ(connections.count(name), 1u) << name;
        EXPECT_TRUE(connections[name].empty()) << name;
    }
    connected.signal(SIGINT);
    apart.signal(SIGTERM);
    EXPECT_EQ(connected.wait(), 0) << connected.out() << connected.err();
    EXPECT_EQ(apart.wait(), 0) << apart.out() << apart.err();
}

// The note a JACK client sends sounds as velmora-render plays it: the same pitch and level,
// and the same samples once the note's start is lined up (the renderer starts its block with
// the note, the server 77 frames into one).
TEST_F(StandaloneJackTest, PlaysNotesAsTheRendererDoes) {
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    ChildProcess velmora;
    startVelmora(velmora, {"--no-connect"});
    ASSERT_TRUE(playing(peer, velmora));
    ASSERT_TRUE(peer.connect("Velmora"));

    constexpr int kNoteFrames = 24000;  // half a second: 480 ticks at 120 bpm
    const uint32_t start = peer.now() + 12000 + 77;  // inside a block
    ASSERT_TRUE(peer.play({{start, {0x90, 69, 100}}, {start + kNoteFrames, {0x80, 69, 0}}}, 60000));
    const int64_t onset = int64_t(start - peer.recordStart());
    ASSERT_GT(onset, 0);
    ASSERT_LT(onset + kNoteFrames, int64_t(peer.left().size()));

    const std::string song = temp_ / "note.mid";
    velmora::midi::saveSmf(toolstest::songWith({toolstest::noteOn(0, 69, 100), toolstest::noteOff(480, 69)}, {}, 960), song);
    const toolstest::RunResult render = toolstest::run(
        RENDER_TOOL_PATH, {song, "-o", temp_ / "note.wav", "-r", "48000", "-b", "256", "-f", "wav32f", "--plugin", VELMORA_PLUGIN_PATH});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const toolstest::SoundFile expected = toolstest::readSound(temp_ / "note.wav");
    std::vector<float> expectedLeft(kNoteFrames), playedLeft(kNoteFrames);
    for (int i = 0; i < kNoteFrames; ++i) {
        expectedLeft[size_t(i)] = expected.at(i, 0);
        playedLeft[size_t(i)] = peer.left()[size_t(onset + i)];
    }
    // Nothing before the note.
    EXPECT_EQ(rms(peer.left(), 0, size_t(onset)), 0.0);

    const double playedHz = zeroCrossingHz(playedLeft, 48000, 2400, kNoteFrames);
    EXPECT_NEAR(playedHz, zeroCrossingHz(expectedLeft, 48000, 2400, kNoteFrames), 0.5);
    EXPECT_NEAR(48000.0 / strongestPeriod(playedLeft, 4800, 9600), 440.0, 4.0);  // A4: 109.1 frames
    const double playedLevel = rms(playedLeft, 2400, kNoteFrames);
    EXPECT_GT(playedLevel, 0.01);
    EXPECT_NEAR(20 * std::log10(playedLevel / rms(expectedLeft, 2400, kNoteFrames)), 0.0, 0.1);
    double worst = 0;
    for (int i = 0; i < kNoteFrames; ++i) worst = std::max(worst, double(std::fabs(playedLeft[size_t(i)] - expectedLeft[size_t(i)])));
    EXPECT_LT(worst, 1e-6);

    velmora.signal(SIGTERM);
    EXPECT_EQ(velmora.wait(), 0) << velmora.out() << velmora.err();
}

TEST_F(StandaloneJackTest, StateSurvivesQuitAndRestart) {
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    {
        ChildProcess first;
        startVelmora(first, {"--program", "3"});
        ASSERT_TRUE(portsAppear(peer));
        first.signal(SIGINT);
        ASSERT_EQ(first.wait(), 0) << first.out() << first.err();
    }
    EXPECT_EQ(savedProgram(statePath()), 2);
    {
        ChildProcess second;
        startVelmora(second, {}, "second");
        ASSERT_TRUE(portsAppear(peer));
        second.signal(SIGTERM);
        ASSERT_EQ(second.wait(), 0) << second.out() << second.err();
        EXPECT_EQ(second.err(), "");
    }
    EXPECT_EQ(savedProgram(statePath()), 2);
    // A program by name, ignoring case; an unknown one is a usage error.
    ChildProcess named, unknown;
    startVelmora(named, {"--program", "lp filter"}, "named");
    startVelmora(unknown, {"--program", "No Such Sound"}, "unknown");
    EXPECT_EQ(unknown.wait(), 2);
    EXPECT_NE(unknown.err().find("no program \"No Such Sound\""), std::string::npos) << unknown.err();
    ASSERT_TRUE(portsAppear(peer));
    named.signal(SIGTERM);
    ASSERT_EQ(named.wait(), 0) << named.out() << named.err();
    EXPECT_GE(savedProgram(statePath()), 0);
    EXPECT_NE(savedProgram(statePath()), 2);
}

TEST_F(StandaloneJackTest, SigtermMidPlayLeavesAWholeStateFile) {
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    ChildProcess velmora;
    startVelmora(velmora, {"--program", "2"});
    ASSERT_TRUE(playing(peer, velmora));
    ASSERT_TRUE(peer.connect("Velmora"));
    const uint32_t start = peer.now() + 4800;
    std::vector<ScheduledMidi> chord;
    for (uint8_t note : {60, 64, 67, 72}) chord.push_back({start, {0x90, note, 110}});
    ASSERT_TRUE(peer.play(chord, 24000));
    velmora.signal(SIGTERM);  // notes still sounding
    ASSERT_EQ(velmora.wait(), 0) << velmora.out() << velmora.err();
    EXPECT_EQ(savedProgram(statePath()), 1);
    for (const auto& entry : std::filesystem::directory_iterator(temp_ / "config/velmora"))
        EXPECT_EQ(entry.path().filename(), "standalone.state");
}

TEST_F(StandaloneJackTest, DamagedStateFileIsSetAsideAndReplaced) {
    std::filesystem::create_directories(temp_ / "config/velmora");
    const std::vector<uint8_t> garbage = {'V', 'L', 'M', 'C', 9, 9, 9, 9, 'x'};
    toolstest::writeBytes(statePath(), garbage);
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    ChildProcess velmora;
    startVelmora(velmora, {});
    ASSERT_TRUE(portsAppear(peer));
    velmora.signal(SIGTERM);
    ASSERT_EQ(velmora.wait(), 0) << velmora.out() << velmora.err();
    EXPECT_NE(velmora.err().find("is damaged or not Velmora's; kept as " + statePath() + ".damaged"), std::string::npos)
        << velmora.out() << velmora.err();
    EXPECT_EQ(readText(statePath() + ".damaged"), std::string(garbage.begin(), garbage.end()));
    EXPECT_EQ(savedProgram(statePath()), 0);
}

TEST_F(StandaloneJackTest, ServerThatGoesAwayIsReportedAndJoinedAgain) {
    ChildProcess velmora;
    startVelmora(velmora, {"--program", "4"});
    {
        JackPeer peer;
        ASSERT_TRUE(peer.open(server_));
        ASSERT_TRUE(portsAppear(peer));
    }
    jack_.stop();
    ASSERT_TRUE(waitFor([&] { return velmora.err().find("the JACK server went away") != std::string::npos; }))
        << velmora.out() << velmora.err();
    EXPECT_TRUE(velmora.running());
    ASSERT_TRUE(jack_.start(server_, temp_ / "jackd2"));
    JackPeer peer;
    ASSERT_TRUE(peer.open(server_));
    ASSERT_TRUE(waitFor([&] { return peer.portsOf("Velmora").size() == 3; }, std::chrono::seconds(15)));
    velmora.signal(SIGTERM);
    ASSERT_EQ(velmora.wait(), 0) << velmora.out() << velmora.err();
    EXPECT_EQ(savedProgram(statePath()), 3);
}

}  // namespace
