// The user's own settings files beside velmora.conf, and the instrument keeping its controller
// map there across a restart.
#include "platform/linux/user_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/plugin/synth_effect.h"
#include "platform/linux/services/linux_services.h"
#include "tests/platform/test_support.h"
#include "tests/support/settings_message.h"

namespace velmora::linux_platform {
namespace {

using test::readFile;
using test::ScopedEnv;
using test::TempFolder;
using test::writeFile;
using velmora::test::messageOf;

TEST(UserFile, WrittenWholeBesideTheSettingsAndReadBack) {
    TempFolder temp;
    ScopedEnv xdg("XDG_CONFIG_HOME", temp / "cfg");
    char text[64];
    size_t length = 99;
    EXPECT_FALSE(readUserFile("controllers", text, sizeof text, length));  // missing
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(writeUserFile("controllers", "21 140\n", 7));  // the folder is made
    EXPECT_EQ(readFile(temp / "cfg/velmora/controllers"), "21 140\n");
    ASSERT_TRUE(readUserFile("controllers", text, sizeof text, length));
    EXPECT_EQ(std::string(text, length), "21 140\n");
    // Replaced through a file beside it: nothing else is left in the folder.
    ASSERT_TRUE(writeUserFile("controllers", "22 140\n", 7));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "cfg/velmora"),
                            std::filesystem::directory_iterator()), 1);
    // Too large for the caller, or not a plain name: nothing.
    EXPECT_FALSE(readUserFile("controllers", text, 7, length));
    EXPECT_FALSE(writeUserFile("../elsewhere", "x", 1));
    EXPECT_FALSE(writeUserFile("", "x", 1));
    EXPECT_TRUE(removeUserFile("controllers"));
    EXPECT_TRUE(removeUserFile("controllers"));  // already gone
    EXPECT_FALSE(std::filesystem::exists(temp / "cfg/velmora/controllers"));
}

intptr_t silentHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

TEST(UserFile, TheControllerMapSurvivesARestart) {
    TempFolder temp;
    ScopedEnv xdg("XDG_CONFIG_HOME", temp / "cfg");
    LinuxServices services;
    {
        SynthEffect synth(silentHost, services);
        synth.settings().learn(140);
        synth.settings().learned(77);
        ASSERT_TRUE(synth.settings().applyLearned());
        synth.settings().setHoldPedal(true);
    }
    const std::string file = readFile(temp / "cfg/velmora/controllers");
    EXPECT_NE(file.find("\n77 140 # "), std::string::npos) << file;
    EXPECT_NE(file.find("hold-pedal on\n"), std::string::npos) << file;
    SynthEffect again(silentHost, services);
    EXPECT_EQ(again.settings().controllers().controller[140], 77);
    EXPECT_TRUE(again.settings().holdPedal());
    // A damaged file is left alone, reported, and the factory map plays.
    writeFile(temp / "cfg/velmora/controllers", "77 140\n77\n");
    SynthEffect damaged(silentHost, services);
    EXPECT_FALSE(damaged.settings().holdPedal());
    EXPECT_NE(messageOf(damaged.settings()).find("line 2"), std::string::npos);
    EXPECT_EQ(readFile(temp / "cfg/velmora/controllers"), "77 140\n77\n");
}

}  // namespace
}  // namespace velmora::linux_platform
