// velmora through ALSA when no JACK server runs: the file device records what it plays, at
// the rate and period asked for; without a sequencer it says so and plays on.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "tests/standalone/child_process.h"
#include "tests/standalone/pcm_fifo.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace standalonetest;

TEST(StandaloneAlsa, PlaysToTheFileDeviceWhenNoJackServerRuns) {
    velmora::test::TempFolder temp;
    PcmFifo pcm(temp / "out.raw", 44100 * 8);
    const std::vector<std::string> env = {"JACK_DEFAULT_SERVER=velmora-test-none-" + std::to_string(getpid()),
                                          "XDG_CONFIG_HOME=" + temp / "config", "DISPLAY="};
    ChildProcess p;
    ASSERT_TRUE(p.start(VELMORA_PATH, {"--no-gui", "--device", pcm.device(), "--rate", "44100", "--period", "128"},
                        env, temp / "run"));
    ASSERT_TRUE(waitFor([&] { return pcm.bytes() >= 44100 * 8 / 4; })) << p.err();
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0) << p.err();
    EXPECT_NE(p.out().find("playing through ALSA at 44100 Hz, 128 frames a block"), std::string::npos) << p.out();
    EXPECT_NE(p.out().find("no JACK server is running; trying ALSA"), std::string::npos) << p.out();
    // Float samples, two channels, silence without notes: whole frames of zero bits.
    EXPECT_EQ(pcm.bytes() % 8, 0u);
    EXPECT_EQ(pcm.loudBytes(), 0u);
    EXPECT_EQ(readText(temp / "config/velmora/standalone.state").substr(0, 4), "VLMC");

    ChildProcess jackOnly;
    ASSERT_TRUE(jackOnly.start(VELMORA_PATH, {"--no-gui", "--jack"}, env, temp / "jack"));
    EXPECT_EQ(jackOnly.wait(), 1);
    EXPECT_EQ(jackOnly.err(), "velmora: no JACK server is running\n");

    ChildProcess badDevice;
    ASSERT_TRUE(badDevice.start(VELMORA_PATH, {"--no-gui", "--alsa", "--device", "nosuchdevice"}, env, temp / "bad"));
    EXPECT_EQ(badDevice.wait(), 1);
    EXPECT_NE(badDevice.err().find("cannot open the ALSA device \"nosuchdevice\""), std::string::npos) << badDevice.err();
}

}  // namespace
